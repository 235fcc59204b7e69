/*
 * Rethrows the exception in flight to recover its type, so one function can log both standard
 * exceptions and any other thrown value.
 */
#include "platform/scene/guarded.h"

#include "platform/system/log.h"

namespace platform {

void logStoppedOnException(const std::string& what) {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error(what + " stopped on an exception: " + e.what());
    } catch (...) {
        log::error(what + " stopped on an unknown exception");
    }
}

}  // namespace platform

/*
 * Offers the ad layer as free functions that forward to the one SimulatedNetwork, which owns the
 * settings, clock, queues and records. Nothing is stored here, and the first call of any of them
 * creates the network and its worker thread if nothing else has.
 */
#include "platform/services/adnet/mobile_ads.h"

#include "platform/services/adnet/simulated_network.h"

namespace platform::adnet {

void setRequestConfiguration(const RequestConfiguration& configuration) {
    SimulatedNetwork::get().setConfiguration(configuration);
}

RequestConfiguration getRequestConfiguration() {
    return SimulatedNetwork::get().configuration();
}

// The flag is read when pump() releases a callback, not when it is scheduled, so a change also
// moves callbacks that are still waiting for their time.
void setRaiseAdEventsOnMainThread(bool onMainThread) {
    SimulatedNetwork::get().setMainThread(onMainThread);
}

bool raiseAdEventsOnMainThread() {
    return SimulatedNetwork::get().mainThread();
}

void initialize(std::function<void(const AdapterStatusMap&)> completion) {
    SimulatedNetwork::get().initialize(std::move(completion));
}

void openAdInspector(std::function<void(std::optional<AdInspectorError>)> closed) {
    SimulatedNetwork::get().openInspector(std::move(closed));
}

void pumpMainThread(double gameTimeSeconds) {
    SimulatedNetwork::get().pump(gameTimeSeconds);
}
void setWorkerDeliveryInStep(bool inStep) {
    SimulatedNetwork::get().setDeliveryInStep(inStep);
}
double simulationTime() {
    return SimulatedNetwork::get().now();
}
std::vector<RecordedRequest> recordedRequests() {
    return SimulatedNetwork::get().requests();
}
void drainWorkerForTesting() {
    SimulatedNetwork::get().drainWorker();
}
void resetForTesting() {
    SimulatedNetwork::get().reset();
}

}  // namespace platform::adnet

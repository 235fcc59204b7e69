/*
 * Hands out one function-local static, which C++ constructs just once.
 */
#include "core/game_manager.h"

GameManager& GameManager::Instance() {
    static GameManager instance;
    return instance;
}

#pragma once
// The state that crosses scene loads: the theme word the loading scene routes by and the
// opponent picked on the match screen. Created on first use, never reset during a run.
#include <optional>
#include <string>

class GameManager {
  public:
    static GameManager& Instance();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Unset until a screen writes it; the loading scene then routes nowhere.
    std::optional<std::string> themeName;
    int playerid = 0;

  private:
    GameManager() = default;
};

#pragma once
// The typed front over the preference store for the keys most screens share: the coin
// balance, the music and sound switches, the consent answers and the per-item unlock records.
// Nothing is cached; every read and write goes straight to platform::preferences().
#include <string>

class Database {
  public:
    Database() = delete;

    // "GameCoins": the coin balance; no bounds, callers do their own arithmetic.
    static int Coins();
    static void setCoins(int value);
    // "Sound": effects switch, 0 = on, 1 = off.
    static int Sounds();
    static void setSounds(int value);
    // "Music": background switch, 0 = on, 1 = off.
    static int Music();
    static void setMusic(int value);
    // "vibration".
    static int Vibration();
    static void setVibration(int value);
    // "DressKey".
    static int ObjecId();
    static void setObjecId(int value);
    // "ThemeId".
    static int ItemId();
    static void setItemId(int value);
    // "accept": 1 once the player has accepted the splash's consent panel.
    static int Accepted();
    static void setAccepted(int value);
    // "NPA": "1" asks for non-personalised ads, "0" (also when absent) for personalised ones.
    // The ad manager reads it when it sets up.
    static std::string Npa();
    static void setNpa(const std::string& value);

    // The unlock record of item `object_id` in category `item_id`: when `setvalue`, stores
    // `value` first; then returns the stored record (0 when absent). 1 means unlocked.
    static int Unlock(int item_id, int object_id, bool setvalue, int value);

    // "Dressup" + category + item in decimal with no separator. Saves already hold records
    // under this form, so (1, 23) and (12, 3) share one record and must keep doing so.
    static std::string unlockKey(int item_id, int object_id);
};

/*
 * Maps typed getters and setters onto string keys of the preference store, through two small
 * integer helpers. Unlock records use a key built from category and item instead of a fixed one.
 */
#include "core/database.h"

#include "platform/system/preference_store.h"

namespace {
// An absent key reads as 0, which for the sound and music switches means on.
int readInt(const char* key) {
    return platform::preferences().getInt(key);
}
void writeInt(const char* key, int value) {
    platform::preferences().setInt(key, value);
}
}  // namespace

int Database::Coins() {
    return readInt("GameCoins");
}
void Database::setCoins(int value) {
    writeInt("GameCoins", value);
}
int Database::Sounds() {
    return readInt("Sound");
}
void Database::setSounds(int value) {
    writeInt("Sound", value);
}
int Database::Music() {
    return readInt("Music");
}
void Database::setMusic(int value) {
    writeInt("Music", value);
}
int Database::Vibration() {
    return readInt("vibration");
}
void Database::setVibration(int value) {
    writeInt("vibration", value);
}
// The key differs from the method's name; changing the string would orphan values already saved.
int Database::ObjecId() {
    return readInt("DressKey");
}
void Database::setObjecId(int value) {
    writeInt("DressKey", value);
}
int Database::ItemId() {
    return readInt("ThemeId");
}
void Database::setItemId(int value) {
    writeInt("ThemeId", value);
}
int Database::Accepted() {
    return readInt("accept");
}
void Database::setAccepted(int value) {
    writeInt("accept", value);
}
std::string Database::Npa() {
    return platform::preferences().getString("NPA", "0");
}
void Database::setNpa(const std::string& value) {
    platform::preferences().setString("NPA", value);
}

// Item 15 of category 2 gives "Dressup215", and so does item 5 of category 21.
std::string Database::unlockKey(int item_id, int object_id) {
    return "Dressup" + std::to_string(item_id) + std::to_string(object_id);
}

int Database::Unlock(int item_id, int object_id, bool setvalue, int value) {
    // Writing before reading makes the result the new record; without setvalue, the value argument
    // is ignored.
    if (setvalue) platform::preferences().setInt(unlockKey(item_id, object_id), value);
    return platform::preferences().getInt(unlockKey(item_id, object_id));
}

#pragma once
// How screens report button presses, so that no screen formats an event by hand. An event is
// either "Gameplay" with one parameter (a scene word as its name, a button word as its value)
// or a bare name. Two paths:
//   D: logGameplay / logBare hand the event straight to the analytics layer, ready or not;
//   W: logGameplayWrapped goes through FirebaseAnalytics::LogEvent and is dropped until the
//      dependency check has succeeded. Only one event of the game takes this path (#10).
//
// Every event the game sends, by screen (the splash, loading and settings screens send none):
//
//  #  helper              scene word            button word / bare name  sent by
//  1  logGameplay         "MainMenu_Scene"      "play_btn"               MainMenu.PlayFun
//  2  logGameplay         "MainMenu_Scene"      "rate_btn"               MainMenu.RateUs
//  3  logGameplay         "MainMenu_Scene"      "privacypolicy_btn"      MainMenu.PrivacyPolicy
//  4  logGameplay         "MainMenu_Scene"      "Moregames_btn"          MainMenu.MoreGames
//  5  logGameplay         "MainMenu_Scene"      "Event_btn"              MainMenu.Event
//  6  logGameplay         "MainMenu_Scene"      "MehndiEvent"            MainMenu.MehndiEvent
//  7  logGameplay         "MainMenu_Scene"      "WeddingcakeEvent"       MainMenu.WeddingCakeEvent
//  8  logGameplay         "MainMenu_Scene"      "StageDecor"             MainMenu.StageDecorEvent
//  9  logGameplay         "MainMenu_Scene"      "BackEvent_btn"          MainMenu.Back_btn
// 10  logGameplayWrapped  "MainSlection_Scene"  "wedding_btn"            MainSelection.WeddingFun
// 11  logGameplay         "MainSlection_Scene"  "BridalChallenge_btn"    MainSelection.BridalFun
// 12  logBare             -                     "home_btn"               MainSelection.Home
// 13  logGameplay         "SelectionScene"      "start"                  match screen start
// sequence 14  logGameplay         "SelectionScene"      "start_btn" Selection_Script.Startfun 15
// logGameplay         "SelectionScene"      "end"                    Selection_Script wait1 16
// logGameplay         "DressupScene"        "start"                  dress-up start sequence 17
// logGameplay         "DressupScene"        "MainItemcategories" DressupScript.DressPanel_Creation
// 18  logGameplay         "DressupScene"        "Subitem"                DressupScript.Dresses_fun
// 19  logBare             -                     "purchaseitem_btn"       DressupScript.BuyCash_item
// 20  logGameplay         "DressupScene"        "Purchasepopup_btn"
// DressupScript.PurchasePopupClose 21  logGameplay         "DressupScene"        "watchad_btn"
// DressupScript.ShowRewardedAd 22  logGameplay         "DressupScene"        "Dressup_btn"
// DressupScript.Dressup_Btn 23  logGameplay         "DressupScene"        "makeup_btn"
// DressupScript.Makeup_fun 24  logGameplay         "DressupScene"        "Preview_btn"
// DressupScript.Preview_fun 25  logGameplay         "DressupScene"        "Close_btn"
// DressupScript.CloseBtn 26  logGameplay         "DressupScene"        "exit_btn"
// DressupScript.ExitBtn 27  logGameplay         "DressupScene"        "Exityes_btn"
// DressupScript.ExitYes 28  logGameplay         "DressupScene"        "Exit_no"
// DressupScript.ExitNo 29  logGameplay         "DressupScene"        "pausepopup_open"
// DressupScript.PauseBtn 30  logGameplay         "DressupScene"        "pausepopup_close"
// DressupScript.Pauseclose 31  logGameplay         "DressupScene"        "Replay_btn"
// DressupScript.ReplayBtn 32  logGameplay         "DressupScene"        "Resume_btn"
// DressupScript.ResumeBtn 33  logBare             -                     "home_btn"
// DressupScript.Home_fun 34  logBare             -                     "claim_btn"
// DressupScript.Claim 35  logBare             -                     "Close_btn"
// EventScreen.CloseBtn 36  logBare             -                     "home_btn"
// EventScreen.Home_fun 37  logBare             -                     "watchad_btn"
// EventScreen.ShowRewardedAd
#include <string_view>

namespace core {

// "Gameplay" { sceneWord: buttonWord }, straight to the analytics layer (path D).
void logGameplay(std::string_view sceneWord, std::string_view buttonWord);
// A bare event name, straight to the analytics layer (path D).
void logBare(std::string_view name);
// "Gameplay" { sceneWord: buttonWord } through FirebaseAnalytics::LogEvent (path W).
void logGameplayWrapped(std::string_view sceneWord, std::string_view buttonWord);

}  // namespace core

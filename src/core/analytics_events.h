#pragma once
// How screens report button presses, so that no screen formats an event by hand. An event is
// either "Gameplay" with one parameter (a scene word as its name, a button word as its value)
// or a bare name. Two paths:
//   D: logGameplay / logBare hand the event straight to the analytics layer, ready or not;
//   W: logGameplayWrapped goes through FirebaseAnalytics::LogEvent and is dropped until the
//      dependency check has succeeded. Only one event of the game takes this path (#10).
//
// Every event the game sends, by screen (the splash, loading and settings screens send none);
// a scene word of "-" marks a bare name, sent with logBare.
// clang-format off
//
//  #  path  scene word            button word / bare name  sent by
//  1  D     "MainMenu_Scene"      "play_btn"               MainMenu.PlayFun
//  2  D     "MainMenu_Scene"      "rate_btn"               MainMenu.RateUs
//  3  D     "MainMenu_Scene"      "privacypolicy_btn"      MainMenu.PrivacyPolicy
//  4  D     "MainMenu_Scene"      "Moregames_btn"          MainMenu.MoreGames
//  5  D     "MainMenu_Scene"      "Event_btn"              MainMenu.Event
//  6  D     "MainMenu_Scene"      "MehndiEvent"            MainMenu.MehndiEvent
//  7  D     "MainMenu_Scene"      "WeddingcakeEvent"       MainMenu.WeddingCakeEvent
//  8  D     "MainMenu_Scene"      "StageDecor"             MainMenu.StageDecorEvent
//  9  D     "MainMenu_Scene"      "BackEvent_btn"          MainMenu.Back_btn
// 10  W     "MainSlection_Scene"  "wedding_btn"            MainSelection.WeddingFun
// 11  D     "MainSlection_Scene"  "BridalChallenge_btn"    MainSelection.BridalFun
// 12  D     -                     "home_btn"               MainSelection.Home
// 13  D     "SelectionScene"      "start"                  match screen start sequence
// 14  D     "SelectionScene"      "start_btn"              Selection_Script.Startfun
// 15  D     "SelectionScene"      "end"                    Selection_Script wait1
// 16  D     "DressupScene"        "start"                  dress-up start sequence
// 17  D     "DressupScene"        "MainItemcategories"     DressupScript.DressPanel_Creation
// 18  D     "DressupScene"        "Subitem"                DressupScript.Dresses_fun
// 19  D     -                     "purchaseitem_btn"       DressupScript.BuyCash_item
// 20  D     "DressupScene"        "Purchasepopup_btn"      DressupScript.PurchasePopupClose
// 21  D     "DressupScene"        "watchad_btn"            DressupScript.ShowRewardedAd
// 22  D     "DressupScene"        "Dressup_btn"            DressupScript.Dressup_Btn
// 23  D     "DressupScene"        "makeup_btn"             DressupScript.Makeup_fun
// 24  D     "DressupScene"        "Preview_btn"            DressupScript.Preview_fun
// 25  D     "DressupScene"        "Close_btn"              DressupScript.CloseBtn
// 26  D     "DressupScene"        "exit_btn"               DressupScript.ExitBtn
// 27  D     "DressupScene"        "Exityes_btn"            DressupScript.ExitYes
// 28  D     "DressupScene"        "Exit_no"                DressupScript.ExitNo
// 29  D     "DressupScene"        "pausepopup_open"        DressupScript.PauseBtn
// 30  D     "DressupScene"        "pausepopup_close"       DressupScript.Pauseclose
// 31  D     "DressupScene"        "Replay_btn"             DressupScript.ReplayBtn
// 32  D     "DressupScene"        "Resume_btn"             DressupScript.ResumeBtn
// 33  D     -                     "home_btn"               DressupScript.Home_fun
// 34  D     -                     "claim_btn"              DressupScript.Claim
// 35  D     -                     "Close_btn"              EventScreen.CloseBtn
// 36  D     -                     "home_btn"               EventScreen.Home_fun
// 37  D     -                     "watchad_btn"            EventScreen.ShowRewardedAd
// clang-format on
#include <string_view>

namespace core {

// "Gameplay" { sceneWord: buttonWord }, straight to the analytics layer (path D).
void logGameplay(std::string_view sceneWord, std::string_view buttonWord);
// A bare event name, straight to the analytics layer (path D).
void logBare(std::string_view name);
// "Gameplay" { sceneWord: buttonWord } through FirebaseAnalytics::LogEvent (path W).
void logGameplayWrapped(std::string_view sceneWord, std::string_view buttonWord);

}  // namespace core

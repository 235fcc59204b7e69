#include "dressup/dressup_components.h"

#include "dressup/dressup_script.h"
#include "platform/scene/component_registry.h"

void registerDressupComponents() {
    platform::ComponentRegistry::instance()
        .add<DressupScript>("DressupScript")
        .op("DressPanel_Creation", &DressupScript::DressPanel_Creation)
        .op("Dresses_fun", &DressupScript::Dresses_fun)
        .op("ItmeChange", &DressupScript::ItmeChange)
        .op("Claim", &DressupScript::Claim)
        .op("Home_fun", &DressupScript::Home_fun)
        .op("PauseBtn", &DressupScript::PauseBtn)
        .op("Pauseclose", &DressupScript::Pauseclose)
        .op("ResumeBtn", &DressupScript::ResumeBtn)
        .op("ReplayBtn", &DressupScript::ReplayBtn)
        .op("ExitBtn", &DressupScript::ExitBtn)
        .op("ExitYes", &DressupScript::ExitYes)
        .op("ExitNo", &DressupScript::ExitNo);
}

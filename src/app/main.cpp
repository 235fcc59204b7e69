// shaadi: opens the window at scene 0, or plays headless, or runs a play script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game_session.h"
#include "app/look_commands.h"
#include "app/options.h"
#include "app/play_script.h"

namespace {
int run(int argc, char** argv);
}

int main(int argc, char** argv) {
    // Last line of defence: whatever escapes still ends in one line and a clean exit, with the
    // store closed by the unwinding, never an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "shaadi: unexpected failure: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "shaadi: unexpected failure\n";
    }
    return 1;
}

namespace {
int run(int argc, char** argv) {
    app::Options options;
    switch (app::parseOptions(argc, argv, options)) {
        case app::ParseOutcome::Exit0:
            return 0;
        case app::ParseOutcome::Exit2:
            return 2;
        case app::ParseOutcome::Run:
            break;
    }

    if (options.listLooks || options.exportLookId) return app::runLookCommand(options);

    std::vector<app::ScriptLine> script;
    if (options.script) {
        std::error_code ec;
        if (std::filesystem::is_directory(*options.script, ec)) {
            std::cerr << "shaadi: the play script " << options.script->string()
                      << " is a folder\nusage: shaadi --headless --script FILE\n";
            return 2;
        }
        std::ifstream in(*options.script);
        if (!in) {
            std::cerr << "shaadi: cannot read the play script " << options.script->string()
                      << "\nusage: shaadi --headless --script FILE\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = app::parseScript(text.str(), &error);
        if (!parsed) {
            std::cerr << "shaadi: " << options.script->string() << ": " << error << "\n";
            return 2;
        }
        script = std::move(*parsed);
    }

    app::installStopSignals();
    std::string error;
    auto session = app::GameSession::start(options, &error);
    if (!session) {
        std::cerr << "shaadi: " << error << "\n";
        return 2;
    }

    int status = 0;
    if (options.script) {
        app::ScriptRunner runner(*session, options.trace);
        const app::ScriptResult result = runner.run(script, options.script->string());
        if (!result.ok) {
            std::cerr << result.message << "\n";
            status = 1;
        }
    } else if (options.headless) {
        status = session->runHeadless(options.runSeconds);
    } else {
        status = session->runWindowed();
    }
    if (options.screenshot) {
        if (!session->screenshot(*options.screenshot, &error)) {
            std::cerr << "shaadi: could not write the screenshot: " << error << "\n";
            if (status == 0) status = 1;
        }
    }
    return status;
}
}  // namespace

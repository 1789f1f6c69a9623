#pragma once
// What every window is given when it is created: the program-wide state and the shared
// services. Windows reach each other only through the registry and the state.

#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_state.h"

namespace borvex::os {
class Settings;
}
namespace borvex::print {
class PrintService;
}

namespace borvex::shell {

struct AppContext {
    AppContext(AppState& state, ui::MessageService& messages, ui::WindowRegistry& windows,
               os::Settings& settings, print::PrintService& print)
        : state(state), messages(messages), windows(windows), settings(settings), print(print) {
        // A window whose load throws is reported like any other failure.
        windows.setReporter(&messages);
    }

    AppState& state;
    ui::MessageService& messages;
    ui::WindowRegistry& windows;
    os::Settings& settings;
    print::PrintService& print;  // printers, the print dialog (scripted in tests)
};

}  // namespace borvex::shell

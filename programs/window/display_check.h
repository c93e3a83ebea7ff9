// Whether the window can open a display, asked before Qt is started: Qt
// aborts (status 134) when its platform finds no display, and says so in
// words a user may not connect with the cause.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zandova::janela {

// The reason the window cannot be shown, or nothing: Qt's platform is
// chosen by the -platform argument, then by QT_QPA_PLATFORM; an X11 one
// needs DISPLAY, a Wayland one WAYLAND_DISPLAY, Qt's default either;
// other platforms (offscreen, vnc...) need none. le_ambiente reads one
// variable of the environment (nullptr: unset).
std::optional<std::string> Motivo_Sem_Tela(const std::vector<std::string> &argumentos_qt,
                                           const char *(*le_ambiente)(const char *nome));

} // namespace zandova::janela

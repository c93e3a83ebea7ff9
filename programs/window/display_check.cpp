/*
 * Tells, before Qt starts, whether the chosen platform will find a display, using the arguments
 * and the environment read through le_ambiente. Only xcb, names beginning with wayland and the
 * empty default are checked; any other name passes.
 */
#include "window/display_check.h"

namespace zandova::janela {

namespace {

// Unset and empty are treated alike.
bool definida(const char *valor) { return valor != nullptr && *valor != '\0'; }

std::string plataforma(const std::vector<std::string> &argumentos,
                       const char *(*le_ambiente)(const char *)) {
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string &a = argumentos[i];
        // A -platform at the end with no value after it is ignored, and the environment decides.
        if ((a == "-platform" || a == "--platform") && i + 1 < argumentos.size()) {
            return argumentos[i + 1];
        }
    }
    const char *ambiente = le_ambiente("QT_QPA_PLATFORM");
    return definida(ambiente) ? ambiente : "";
}

} // namespace

std::optional<std::string> Motivo_Sem_Tela(const std::vector<std::string> &argumentos_qt,
                                           const char *(*le_ambiente)(const char *)) {
    // A platform list ("wayland;xcb") is tried in order: its first name
    // decides here.
    std::string nome = plataforma(argumentos_qt, le_ambiente);
    // Without ';' or ':', find_first_of gives npos and the name stays whole.
    nome = nome.substr(0, nome.find_first_of(";:"));
    const bool x11 = definida(le_ambiente("DISPLAY"));
    const bool wayland = definida(le_ambiente("WAYLAND_DISPLAY"));
    const std::string dica = " (start it from a desktop session, choose another Qt platform with "
                             "-platform offscreen, or play without a window with zandova-match)";
    if (nome.empty() && !x11 && !wayland) {
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set" + dica;
    }
    if (nome == "xcb" && !x11) {
        return "no display: the xcb platform needs DISPLAY, which is not set" + dica;
    }
    // A prefix match, so any name beginning with wayland counts.
    if (nome.starts_with("wayland") && !wayland) {
        return "no display: the wayland platform needs WAYLAND_DISPLAY, which is not set" + dica;
    }
    return std::nullopt;
}

} // namespace zandova::janela

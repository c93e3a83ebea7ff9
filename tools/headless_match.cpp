/*
 * Plays a match with no screen by calling the same TCampo click handlers that the window's menu
 * items and set-piece buttons call, with janela_ collecting the placement errors the match
 * reports. Carrega and Passo detect failure by comparing the size of janela_.Erros with the count
 * already seen. That way each new error is reported once and its text is kept for Erro(). Passo
 * resumes a paused match, applies that step's presses, then runs one timer step.
 */
#include "tools/headless_match.h"

#include <array>
#include <utility>

namespace zandova {

namespace {
// The lookup is linear and exact, so case matters: "faltae1" names no button.
constexpr std::array<std::pair<std::string_view, BotaoBolaParada>, 7> kBotoes{{
    {"FaltaE1", BotaoBolaParada::FaltaE1},
    {"FaltaE2", BotaoBolaParada::FaltaE2},
    {"PenaltiE1", BotaoBolaParada::PenaltiE1},
    {"PenaltiE2", BotaoBolaParada::PenaltiE2},
    {"Tiro_de_Meta_E1", BotaoBolaParada::Tiro_de_Meta_E1},
    {"Tiro_de_Meta_E2", BotaoBolaParada::Tiro_de_Meta_E2},
    {"Bola_Presa", BotaoBolaParada::Bola_Presa},
}};
} // namespace

std::optional<BotaoBolaParada> Botao_Por_Nome(std::string_view nome) {
    for (const auto &[texto, botao] : kBotoes) {
        if (texto == nome) {
            return botao;
        }
    }
    return std::nullopt;
}

// janela_ is declared before campo_, so it is built first and is ready when campo_ takes it.
// Cria_Campo runs once, before any command.
PartidaSemTela::PartidaSemTela(Estrategias estrategias) : campo_(estrategias, janela_) {
    campo_.Cria_Campo();
}

// Only the newest error is kept. If one step appended two errors (erros_vistos_ 0, Erros size 2),
// erro_ becomes Erros[1], erros_vistos_ becomes 2, and the result is false.
bool PartidaSemTela::Sem_Erro_Novo() {
    if (janela_.Erros.size() == erros_vistos_) {
        return true;
    }
    erro_ = janela_.Erros.back();
    erros_vistos_ = janela_.Erros.size();
    return false;
}

bool PartidaSemTela::Carrega() {
    campo_.ItemMenu_InicializarClick();
    return Sem_Erro_Novo();
}

void PartidaSemTela::Inicia() { campo_.ItemMenu_IniciarClick(); }

void PartidaSemTela::Pressiona(BotaoBolaParada botao) {
    switch (botao) {
    case BotaoBolaParada::FaltaE1:
        campo_.FaltaE1Click();
        break;
    case BotaoBolaParada::FaltaE2:
        campo_.FaltaE2Click();
        break;
    case BotaoBolaParada::PenaltiE1:
        campo_.PenaltiE1Click();
        break;
    case BotaoBolaParada::PenaltiE2:
        campo_.PenaltiE2Click();
        break;
    case BotaoBolaParada::Tiro_de_Meta_E1:
        campo_.Tiro_de_Meta_E1Click();
        break;
    case BotaoBolaParada::Tiro_de_Meta_E2:
        campo_.Tiro_de_Meta_E2Click();
        break;
    case BotaoBolaParada::Bola_Presa:
        campo_.Bola_PresaClick();
        break;
    }
}

bool PartidaSemTela::Passo(long k, const std::vector<Pressao> &pressoes) {
    // The operator resumes at once after a goal's kick-off or a set piece.
    if (campo_.Partida_Paralisada) {
        campo_.ItemMenu_ContinuarClick();
    }
    // Every entry whose Passo equals k is pressed, in vector order, so a button listed twice for
    // one step is pressed twice.
    for (const Pressao &pressao : pressoes) {
        if (pressao.Passo == k) {
            Pressiona(pressao.Botao);
        }
    }
    campo_.Executa_Jogada();
    return Sem_Erro_Novo();
}

} // namespace zandova

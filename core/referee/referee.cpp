#include "zandova/referee/referee.h"

#include <stdexcept>

namespace zandova {

namespace {

RegrasArbitro Dentro_Dos_Limites(RegrasArbitro regras) {
    if (const auto fora = Fora_Dos_Limites(regras)) {
        throw std::invalid_argument("referee ruleset: " + *fora);
    }
    return regras;
}

} // namespace

Arbitro::Arbitro(RegrasArbitro regras)
    : regras_(Dentro_Dos_Limites(regras)),
      robos_na_area_{TRegraRobosNaArea{RegraArbitro::Dois_Defensores, CorEquipe::Azul},
                     TRegraRobosNaArea{RegraArbitro::Dois_Defensores, CorEquipe::Amarelo},
                     TRegraRobosNaArea{RegraArbitro::Dois_Atacantes, CorEquipe::Azul},
                     TRegraRobosNaArea{RegraArbitro::Dois_Atacantes, CorEquipe::Amarelo}} {}

// All rules count the row before any limit is looked at: a rule reaching its
// limit on the same row as a rule of higher priority is then cleared by that
// call instead of calling on the next row, where its reason could be stale.
std::optional<ChamadaArbitro> Arbitro::Observa(const ObservacaoArbitro &observacao) {
    if (!observacao.Linha_De_Jogo) {
        Reinicia();
        return std::nullopt;
    }
    for (TRegraRobosNaArea &regra : robos_na_area_) {
        if (regra.Parametros(regras_).Ligada) {
            regra.Conta(observacao, regras_);
        }
    }
    if (regras_.Bola_Presa.Ligada) {
        bola_presa_.Conta(observacao.Bola, regras_.Bola_Presa);
    }
    std::optional<ChamadaArbitro> chamada = Primeira_Chamada(observacao);
    if (chamada) {
        Reinicia();
        chamadas_.Conta(*chamada);
    }
    return chamada;
}

std::optional<ChamadaArbitro> Arbitro::Primeira_Chamada(const ObservacaoArbitro &observacao) const {
    for (const TRegraRobosNaArea &regra : robos_na_area_) {
        if (regra.Parametros(regras_).Ligada && regra.No_Limite(regras_)) {
            return regra.Chamada(observacao, regras_);
        }
    }
    if (regras_.Bola_Presa.Ligada && bola_presa_.No_Limite(regras_.Bola_Presa)) {
        return bola_presa_.Chamada(observacao, regras_);
    }
    return std::nullopt;
}

void Arbitro::Reinicia() {
    for (TRegraRobosNaArea &regra : robos_na_area_) {
        regra.Reinicia();
    }
    bola_presa_.Reinicia();
}

} // namespace zandova

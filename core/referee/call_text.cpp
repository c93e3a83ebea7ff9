// The status-bar line of a call, in Portuguese as the window speaks.
#include "zandova/referee/referee_call.h"

#include <cmath>

namespace zandova {

namespace {

// Each observation row counts as 20 ms of play.
constexpr int64_t kMilissegundosPorLinha = 20;

// Whole seconds when exact, else one decimal (rounded, decimal comma).
std::string Duracao(int32_t linhas) {
    // For example, 50 rows give 1000 ms, which prints "1 s", while 7 rows give 140 ms, which
    // prints "0,1 s".
    const int64_t ms = linhas * kMilissegundosPorLinha;
    if (ms % 1000 == 0) {
        return std::to_string(ms / 1000) + " s";
    }
    // Adding 50 rounds half up to tenths: 1250 ms gives 13 tenths and "1,3 s", while 660 ms gives
    // 7 tenths and "0,7 s".
    const int64_t decimos = (ms + 50) / 100;
    return std::to_string(decimos / 10) + "," + std::to_string(decimos % 10) + " s";
}

// The distance shown is rounded up: then "a 111" is within a reach of 111
// and "a 112" is not, exactly as the squared distances compare.
uint64_t Raiz_Por_Cima(uint64_t quadrado) {
    constexpr uint64_t kMaiorRaiz = 0xFFFFFFFFULL; // its square still fits
    // A long double square root can be off by one for large inputs, so the two loops correct it to
    // the exact floor root. The cap keeps raiz * raiz within 64 bits. Example: 12321 has root 111
    // exactly, so 111 is shown; 12322 has floor root 111, is not a perfect square, and shows 112.
    uint64_t raiz = static_cast<uint64_t>(std::sqrt(static_cast<long double>(quadrado)));
    raiz = raiz > kMaiorRaiz ? kMaiorRaiz : raiz;
    while (raiz * raiz > quadrado) {
        --raiz;
    }
    while (raiz < kMaiorRaiz && (raiz + 1) * (raiz + 1) <= quadrado) {
        ++raiz;
    }
    return raiz * raiz == quadrado ? raiz : raiz + 1;
}

std::string Area(CorEquipe cor) { return cor == CorEquipe::Azul ? "área azul" : "área amarela"; }

// "um defensor azul", "dois atacantes amarelos".
std::string Robos(int32_t quantos, bool defensores, CorEquipe cor) {
    // Counts 0 to 3 are spelled out and any other count is given in digits. Only a count of 1
    // takes the singular.
    static const char *const kNumeros[] = {"nenhum", "um", "dois", "três"};
    const std::string numero =
        quantos >= 0 && quantos <= 3 ? kNumeros[quantos] : std::to_string(quantos);
    if (quantos == 1) {
        return numero + (defensores ? " defensor" : " atacante") +
               (cor == CorEquipe::Azul ? " azul" : " amarelo");
    }
    return numero + (defensores ? " defensores" : " atacantes") +
           (cor == CorEquipe::Azul ? " azuis" : " amarelos");
}

// Only the stuck-ball decision shows the quarter; for other evidence the caller passes 0.
std::string Decisao(BotaoArbitro botao, int32_t quadrante) {
    switch (botao) {
    case BotaoArbitro::PenaltiE1:
        return "pênalti para Azul";
    case BotaoArbitro::PenaltiE2:
        return "pênalti para Amarelo";
    case BotaoArbitro::Tiro_de_Meta_E1:
        return "tiro de meta para Azul";
    case BotaoArbitro::Tiro_de_Meta_E2:
        return "tiro de meta para Amarelo";
    case BotaoArbitro::Bola_Presa:
        break;
    }
    return "bola presa no quadrante " + std::to_string(quadrante);
}

bool E_Penalti(BotaoArbitro botao) {
    return botao == BotaoArbitro::PenaltiE1 || botao == BotaoArbitro::PenaltiE2;
}

std::string Motivo(const ChamadaArbitro &chamada, const EvidenciaBolaPresa &evidencia) {
    const std::string duracao = Duracao(chamada.Contagem);
    // Without a nearest defender the reason is the duration alone.
    if (!evidencia.Defensor) {
        return "bola presa há " + duracao;
    }
    const std::string distancia =
        std::to_string(Raiz_Por_Cima(evidencia.Defensor->Distancia_Quadrada));
    return "bola presa na " + Area(evidencia.Defensor->Robo.Time) + " há " + duracao +
           (E_Penalti(chamada.Botao) ? " com defensor a " + distancia
                                     : ", defensor mais próximo a " + distancia);
}

std::string Motivo(const ChamadaArbitro &chamada, const EvidenciaRobosNaArea &evidencia) {
    // The team comes from the call, with the area's owner used when the call has none.
    const CorEquipe time = chamada.Time.value_or(evidencia.Dona_Da_Area);
    const bool defensores = chamada.Regra == RegraArbitro::Dois_Defensores;
    // The count named is the rule's minimum, not how many robots were seen. For defenders the
    // colour in the robot phrase already names the area, so only "área" is written.
    return Robos(evidencia.Minimo, defensores, time) + " na " +
           (defensores ? std::string("área") : Area(evidencia.Dona_Da_Area)) + " há " +
           Duracao(chamada.Contagem);
}

} // namespace

// With 50 rows of two blue defenders the reason reads "dois defensores azuis na área há 1 s",
// followed by ", " and the decision.
std::string Texto_Da_Chamada(const ChamadaArbitro &chamada) {
    const std::string motivo = std::visit(
        [&](const auto &evidencia) { return Motivo(chamada, evidencia); }, chamada.Evidencia);
    const auto *bola_presa = std::get_if<EvidenciaBolaPresa>(&chamada.Evidencia);
    const int32_t quadrante = bola_presa != nullptr ? bola_presa->Quadrante : 0;
    return "Árbitro: " + motivo + ", " + Decisao(chamada.Botao, quadrante);
}

} // namespace zandova

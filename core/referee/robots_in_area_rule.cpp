/*
 * Implements one robots-in-area rule for one team. It counts consecutive observations in which the
 * ball and at least the configured number of that team's robots are inside the watched area, and
 * builds the call from that streak. Two defenders watch the team's own area and give a penalty to
 * the opponent. Two attackers watch the opponent's area and give a goal kick to that area's owner.
 * Conta must run on the current row before Chamada reads contagem_.
 */
#include "zandova/referee/robots_in_area_rule.h"

#include "referee/field_areas.h"

namespace zandova {

namespace {

std::vector<RoboVisto> Robos_Na_Area(const ObservacaoArbitro &observacao, CorEquipe time,
                                     CorEquipe dona, const AreasArbitro &areas) {
    std::vector<RoboVisto> robos;
    const auto &centros = Robos_De(observacao, time);
    // Each team has robots 1 to 3, stored at centros[0] to centros[2], so n - 1 is the index.
    for (int32_t n = 1; n <= 3; ++n) {
        if (Na_Area(centros[n - 1], dona, areas)) {
            robos.push_back(RoboVisto{time, n, centros[n - 1]});
        }
    }
    return robos;
}

int32_t Quantos_Na_Area(const ObservacaoArbitro &observacao, CorEquipe time, CorEquipe dona,
                        const AreasArbitro &areas) {
    int32_t quantos = 0;
    // Uses the same area test as Robos_Na_Area, but only counts, since this runs on every row.
    for (const PontoCampo &centro : Robos_De(observacao, time)) {
        quantos += Na_Area(centro, dona, areas) ? 1 : 0;
    }
    return quantos;
}

} // namespace

TRegraRobosNaArea::TRegraRobosNaArea(RegraArbitro regra, CorEquipe time)
    : regra_(regra), time_(time) {}

CorEquipe TRegraRobosNaArea::Dona_Da_Area() const {
    return regra_ == RegraArbitro::Dois_Defensores ? time_ : Adversaria(time_);
}

void TRegraRobosNaArea::Conta(const ObservacaoArbitro &observacao, const RegrasArbitro &regras) {
    const CorEquipe dona = Dona_Da_Area();
    const bool cheia =
        Na_Area(observacao.Bola, dona, regras.Areas) &&
        Quantos_Na_Area(observacao, time_, dona, regras.Areas) >= Parametros(regras).Robos;
    // Any row that misses either condition resets the streak: three full rows and then one without
    // the ball in the area give 0.
    contagem_ = cheia ? contagem_ + 1 : 0;
}

ChamadaArbitro TRegraRobosNaArea::Chamada(const ObservacaoArbitro &observacao,
                                          const RegrasArbitro &regras) const {
    const CorEquipe dona = Dona_Da_Area();
    ChamadaArbitro chamada;
    chamada.Passo = observacao.Passo;
    chamada.Regra = regra_;
    chamada.Time = time_;
    chamada.Botao = regra_ == RegraArbitro::Dois_Defensores ? Penalti_Para(Adversaria(time_))
                                                            : Tiro_De_Meta_Para(dona);
    chamada.Bola = observacao.Bola;
    // Contagem is the streak length when the call is built, which call_text turns into a duration.
    chamada.Contagem = contagem_;
    chamada.Evidencia = EvidenciaRobosNaArea{
        dona, Robos_Na_Area(observacao, time_, dona, regras.Areas), Parametros(regras).Robos};
    return chamada;
}

} // namespace zandova

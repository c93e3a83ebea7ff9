// The events-file line of a call. nlohmann's ordered_json keeps the keys in
// the order they are written, so the line is the same byte for byte on
// every run.
#include "zandova/referee/referee_call.h"

#include <nlohmann/json.hpp>

namespace zandova {

namespace {

using Json = nlohmann::ordered_json;

// Any colour other than Azul is written as "yellow".
const char *Nome_Da_Cor(CorEquipe cor) { return cor == CorEquipe::Azul ? "blue" : "yellow"; }

// A point becomes a two-element array [x, y].
Json Json_Do_Ponto(PontoCampo ponto) { return Json::array({ponto.X, ponto.Y}); }

Json Json_Do_Robo(const RoboVisto &robo) {
    Json json;
    json["team"] = Nome_Da_Cor(robo.Time);
    json["robot"] = robo.Numero;
    json["centre"] = Json_Do_Ponto(robo.Centro);
    return json;
}

// With a nearest defender, the evidence names that defender's team as the area, with its squared
// distance and reach. Without one, only the quarter is written. Keys appear in insertion order.
Json Evidencia(const ChamadaArbitro &chamada, const EvidenciaBolaPresa &evidencia) {
    Json json;
    json["ball"] = Json_Do_Ponto(chamada.Bola);
    json["anchor"] = Json_Do_Ponto(evidencia.Ancora);
    json["count"] = chamada.Contagem;
    if (evidencia.Defensor) {
        Json defensor = Json_Do_Robo(evidencia.Defensor->Robo);
        defensor["distance2"] = evidencia.Defensor->Distancia_Quadrada;
        json["area"] = Nome_Da_Cor(evidencia.Defensor->Robo.Time);
        json["nearest"] = std::move(defensor);
        json["reach"] = evidencia.Defensor->Alcance;
    } else {
        json["quarter"] = evidencia.Quadrante;
    }
    return json;
}

// Robots are listed in the order of evidencia.Robos; an empty list is written as [].
Json Evidencia(const ChamadaArbitro &chamada, const EvidenciaRobosNaArea &evidencia) {
    Json robos = Json::array();
    for (const RoboVisto &robo : evidencia.Robos) {
        robos.push_back(Json_Do_Robo(robo));
    }
    Json json;
    json["ball"] = Json_Do_Ponto(chamada.Bola);
    json["area"] = Nome_Da_Cor(evidencia.Dona_Da_Area);
    json["robots"] = std::move(robos);
    json["min_robots"] = evidencia.Minimo;
    json["count"] = chamada.Contagem;
    return json;
}

} // namespace

std::string Linha_Json(const ChamadaArbitro &chamada) {
    Json json;
    json["step"] = chamada.Passo;
    json["rule"] = Codigo_Da_Regra(chamada.Regra);
    json["name"] = Nome_Da_Regra(chamada.Regra);
    // "team" is left out entirely when the call has no team.
    if (chamada.Time) {
        json["team"] = Nome_Da_Cor(*chamada.Time);
    }
    json["call"] = Nome_Do_Botao(chamada.Botao);
    // std::visit picks the Evidencia overload for the evidence's actual type. dump() with no
    // indent gives one line without newlines.
    json["evidence"] = std::visit(
        [&](const auto &evidencia) { return Evidencia(chamada, evidencia); }, chamada.Evidencia);
    return json.dump();
}

} // namespace zandova

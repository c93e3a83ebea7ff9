/*
 * Checks one strategy library by playing four short runs, each colour against a parked team and
 * against a sample strategy, always with the library isolated. Each run is a Rodada that wraps the
 * library's strategy so that every call is timed and its play commands are examined before the
 * match clamps them. The Rodada drives a SessaoPartida of no timer steps through each placement
 * situation, with a few play steps after each and two on hold, by forcing the situation into the
 * match state itself. It records each kind of problem once. All runs share one
 * ResultadoVerificacao by reference, which Texto_Verificacao and Json_Verificacao render.
 */
#include "strategy_check/strategy_check.h"

#include "zandova/strategy_drawing.h"

#include "robots/robot_corners.h"
#include "sample_strategies_in_process.h"
#include "session/match_session.h"
#include "session/strategy_loading.h"
#include "zandova/isolated_strategy.h"
#include "zandova/match.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

namespace zandova {

namespace fs = std::filesystem;

namespace {

// The placement situations a match meets (1 is never produced), in order.
constexpr std::array<uint8_t, 13> kColocacoes = {
    Inicio,        Gol_Azul,      Gol_Amarelo,   Falta_E1,     Falta_E2,
    Penalti_E1,    Penalti_E2,    Tiro_Meta_E1,  Tiro_Meta_E2, Bola_Presa_Q1,
    Bola_Presa_Q2, Bola_Presa_Q3, Bola_Presa_Q4,
};
// On hold a strategy is called too, and must answer.
constexpr long kPassosEmEspera = 2;

// A speed at which a robot driving straight on never moves: its step is
// at most half a unit, and positions are whole units (half rounds to even).
constexpr int kVelocidadeQueNaoAnda = 25;

// The parked team: each robot in its own corner of the field, valid in
// every situation's box, standing still in play.
constexpr int16_t kParados[3][2] = {{60, 450}, {150, 150}, {150, 750}};

// Commands are written only for situation codes up to Bola_Presa_Q4; above it they are left as
// they came. Blue and yellow commands differ in the first field (0 or 180) and in X, which yellow
// mirrors as 1300 minus kParados' value, so 60 becomes 1240.
void estaciona(TEstadoEquipe *comandos, uint8_t situacao, bool azul) {
    if (situacao > Bola_Presa_Q4) {
        return;
    }
    for (int n = 0; n < 3; ++n) {
        comandos->Robos[n] = {static_cast<int16_t>(azul ? 0 : 180), 0,
                              static_cast<int16_t>(azul ? kParados[n][0] : 1300 - kParados[n][0]),
                              kParados[n][1]};
    }
}

void Estacionada_Azul(TEstadoEquipe *comandos, const TEstadoEquipe *, const TEstadoEquipe *,
                      const TEstadoObjeto *, uint8_t situacao) {
    estaciona(comandos, situacao, true);
}

void Estacionada_Amarela(TEstadoEquipe *comandos, const TEstadoEquipe *, const TEstadoEquipe *,
                         const TEstadoObjeto *, uint8_t situacao) {
    estaciona(comandos, situacao, false);
}

// Returns the line unchanged when the prefix is absent.
std::string sem_prefixo(const std::string &linha, const std::string &prefixo) {
    return linha.starts_with(prefixo) ? linha.substr(prefixo.size()) : linha;
}

// The situation's name, its numeric code in parentheses, and the step, as every problem
// description begins.
std::string local(uint8_t situacao, long passo) {
    return std::string(Nome_Situacao(situacao)) + " (" + std::to_string(situacao) + "), step " +
           std::to_string(passo);
}

// The library's strategy with every answer looked at before the match
// clamps it: the play commands as the library wrote them.
class Rodada {
  public:
    // The library is always loaded isolated, whatever the options say, so a fault ends only this
    // run; the opponent runs in process, either the parked functions or the sample tactic of the
    // other colour.
    Rodada(const fs::path &biblioteca, CorEquipe lado, RodadaVerificacao::Oponente contra,
           const OpcoesVerificacao &opcoes, ResultadoVerificacao &resultado)
        : lado_(lado), resultado_(resultado) {
        CargaEstrategia carga;
        carga.Execucao = CargaEstrategia::Onde::Isolada;
        carga.Isolamento.Limite_Chamada = opcoes.Limite_Chamada;
        carregada_ = std::make_unique<EstrategiaCarregada>(biblioteca, lado, carga);
        // isolada_ borrows from carregada_, which owns it for the Rodada's whole life.
        isolada_ = carregada_->Isolada();
        rodada_.Lado = lado;
        rodada_.Contra = contra;
        const Estrategia oponente =
            contra == RodadaVerificacao::Oponente::Parado
                ? Estrategia::De_Funcao(lado == CorEquipe::Azul ? Estacionada_Amarela
                                                                : Estacionada_Azul)
                : Estrategia::De_Funcao(lado == CorEquipe::Azul ? Acoes_Robos_Tatica2
                                                                : Acoes_Robos_Tatica1);
        // vista is the library as the session sees it: this Rodada is its context, so every call
        // and every write-outside query passes through Chama_Vista and Escrita_Fora_Vista.
        const Estrategia vista{Chama_Vista, this, Escrita_Fora_Vista};
        // No referee and no presses: the check puts the match in each
        // situation itself.
        sessao_ = std::make_unique<SessaoPartida>(
            lado == CorEquipe::Azul ? Estrategias{vista, oponente} : Estrategias{oponente, vista},
            DescricaoPartida{.Passos = 0, .Pressoes = {}, .Regras = std::nullopt});
    }

    // Summed microseconds of this run's calls; Verifica_Estrategia divides the sum over all runs
    // by the total call count.
    double Soma_Us() const { return soma_us_; }

    // The session's match, a step at a time: the load is the start's
    // placement (step 0); every later step is played in the situation the
    // check puts the match in, whatever the library placed before.
    RodadaVerificacao Joga(long passos_de_jogo) {
        // The 13 placements, each followed by passos_de_jogo play steps, then kPassosEmEspera hold
        // steps: with 5 play steps that makes 13 × 6 + 2 = 80 steps if nothing fails. The first
        // failure returns the run as recorded so far.
        for (const uint8_t situacao : kColocacoes) {
            if (!Passo(situacao)) {
                return rodada_;
            }
            for (long k = 0; k < passos_de_jogo; ++k) {
                if (!Passo(Em_Jogo)) {
                    return rodada_;
                }
            }
        }
        for (long k = 0; k < kPassosEmEspera; ++k) {
            if (!Passo(Em_Espera)) {
                return rodada_;
            }
        }
        return rodada_;
    }

  private:
    static bool Chama_Vista(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                            const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                            uint8_t Situacao) {
        auto &rodada = *static_cast<Rodada *>(contexto);
        const Estrategia isolada = rodada.isolada_->Como_Estrategia();
        // A failed call returns false at once, before timing and inspection, so it adds nothing to
        // Chamadas or to the times.
        if (!isolada.Chama(isolada.Contexto, Comandos, Azul, Amarelo, Bola, Situacao)) {
            return false;
        }
        rodada.Conta_Tempo(rodada.isolada_->Duracao_Ultima_Chamada_Ns());
        // Only play commands are checked field by field; placements are checked afterwards from
        // the match state, in Examina_Colocacao.
        if (Situacao == Em_Jogo) {
            rodada.Examina_Jogo(*Comandos);
        }
        rodada.Examina_Desenho(isolada.Desenho_Atual());
        return true;
    }

    // What the library drew wrongly so far, each kind once.
    void Examina_Desenho(const DesenhoEquipe *desenho) {
        // Avisos is a bit set; each warning text is its own key, so a kind already recorded in
        // this run is skipped.
        if (desenho == nullptr || desenho->Avisos == 0) {
            return;
        }
        for (const std::string &texto : Textos_Dos_Avisos(desenho->Avisos)) {
            Anota({ProblemaEstrategia::Tipo::Desenho, 0, texto}, [&](ProblemaEstrategia &p) {
                p.Descricao = local(situacao_, passo_) + ": " + texto;
            });
        }
    }

    static const char *Escrita_Fora_Vista(void *contexto) {
        const Estrategia isolada = static_cast<Rodada *>(contexto)->isolada_->Como_Estrategia();
        return isolada.Escrita_Fora(isolada.Contexto);
    }

    void Conta_Tempo(int64_t ns) {
        // Counts go both to this run and to the shared result; the worst time is kept across all
        // four runs, while the sum stays per run.
        ++rodada_.Chamadas;
        ++resultado_.Chamadas;
        const double us = static_cast<double>(ns) / 1000.0;
        soma_us_ += us;
        resultado_.Pior_Us = std::max(resultado_.Pior_Us, us);
    }

    // One step in the situation; false when the library failed (the run
    // ends there).
    bool Passo(uint8_t situacao) {
        situacao_ = situacao;
        // The first step (passo_ 0) is always the load, whatever situation is asked; every later
        // step forces its situation first.
        const RelatorioPasso relatorio = passo_ == 0 ? sessao_->Carrega() : Avanca(situacao);
        // One write-outside problem per run, whatever its place: the key's third part is always
        // empty, so only the first place is kept.
        if (const char *lugar = relatorio.Escrita_Fora[lado_]; lugar != nullptr) {
            Anota({ProblemaEstrategia::Tipo::Escrita_Fora, 0, ""}, [&](ProblemaEstrategia &p) {
                p.Lugar = lugar;
                p.Descricao = local(situacao, passo_) +
                              ": wrote outside its command record: " + lugar +
                              " (it changed only its own copy)";
            });
        }
        // A failure reported for the other team does not end the run. Returning false here skips
        // the placement check and leaves passo_ at the failed step.
        if (relatorio.Falha_Estrategia && relatorio.Equipe_Com_Falha == lado_) {
            Anota({ProblemaEstrategia::Tipo::Falha, 0, ""}, [&](ProblemaEstrategia &p) {
                p.Falha = isolada_->Falha();
                p.Descricao = local(situacao, passo_) + ": " +
                              (p.Falha ? Texto_Motivo(*p.Falha) : "no answer");
            });
            return false;
        }
        // Checked after the step, when the match state holds the placement the library asked for.
        if (e_posicionamento(situacao)) {
            Examina_Colocacao();
        }
        // passo_ advances only after a step succeeds, so every problem recorded during a step
        // names that step.
        ++passo_;
        return true;
    }

    RelatorioPasso Avanca(uint8_t situacao) {
        EstadoPartida &estado = sessao_->Partida().Campo().Estado;
        // The situation is written straight into the match state, so the library is called in it
        // whatever it or the rules produced before.
        estado.Situacao = situacao;
        // Loaded and under way even after a refused placement, and never
        // paused: a paused match would be resumed into play first.
        estado.Estrategias_Carregadas = true;
        estado.Partida_Iniciada = true;
        estado.Partida_Paralisada = false;
        return sessao_->Avanca();
    }

    // Each robot's placement on its own: the rules stop at the first
    // refused robot of both teams, the check wants them all.
    void Examina_Colocacao() {
        // Placement problems are keyed by kind, robot and situation code: the same robot refused
        // in two situations gives two problems, while repeated refusals in one situation give one.
        for (uint8_t robo = 1; robo <= 3; ++robo) {
            const auto diagnostico = Diagnostica_Colocacao(sessao_->Estado(), lado_, robo);
            if (!diagnostico) {
                continue;
            }
            const std::vector<std::string> linhas = Explica_Colocacao(*diagnostico);
            Anota({ProblemaEstrategia::Tipo::Colocacao, robo, std::to_string(situacao_)},
                  [&](ProblemaEstrategia &p) {
                      p.Robo = robo;
                      p.Diagnostico = diagnostico;
                      const TEstadoObjeto &pedido = diagnostico->Pedido;
                      // The description ends with the last line of the explanation, with any
                      // leading "rule broken: " removed.
                      p.Descricao = local(situacao_, passo_) + ", robot " + std::to_string(robo) +
                                    ": invalid placement at x " + std::to_string(pedido.X) +
                                    ", y " + std::to_string(pedido.Y) + ", heading " +
                                    std::to_string(pedido.Angulo) + ": " +
                                    sem_prefixo(linhas.back(), "rule broken: ");
                  });
        }
    }

    void Examina_Jogo(const TEstadoEquipe &comandos) {
        for (uint8_t robo = 1; robo <= 3; ++robo) {
            const TEstadoObjeto &c = comandos[robo];
            // Keyed by kind, robot and field name, so each field's problem is recorded once per
            // robot for the run, with the first value seen.
            const auto anota = [&](const char *campo, int32_t valor, const std::string &motivo) {
                Anota({ProblemaEstrategia::Tipo::Comando_Jogo, robo, campo},
                      [&](ProblemaEstrategia &p) {
                          p.Robo = robo;
                          p.Campo = campo;
                          p.Valor = valor;
                          p.Descricao = local(Em_Jogo, passo_) + ", robot " + std::to_string(robo) +
                                        ": " + campo + " " + std::to_string(valor) + ": " + motivo;
                      });
            };
            // Both ends are allowed: 0 and 360 pass.
            if (c.Angulo < 0 || c.Angulo > 360) {
                anota("Angulo", c.Angulo,
                      "outside 0..360 (a negative heading becomes 0, a larger one its remainder "
                      "of 360)");
            }
            // At most one speed problem per command, and since all three share the key
            // "Velocidade", only the first of them seen for a robot is recorded. A non-zero speed
            // of magnitude up to 25 is flagged: -20 and 25 are, 26 and 0 are not.
            if (c.Velocidade > regras::kVelocidadeMaximaFrente) {
                anota("Velocidade", c.Velocidade, "above 1600 (it becomes 1600)");
            } else if (c.Velocidade < regras::kVelocidadeMaximaRe) {
                anota("Velocidade", c.Velocidade,
                      "below -800 (a robot never backs faster than 800)");
            } else if (c.Velocidade != 0 && std::abs(c.Velocidade) <= kVelocidadeQueNaoAnda) {
                anota("Velocidade", c.Velocidade,
                      "the robot never moves at 25 units/s or less (its step rounds to 0)");
            }
            // The key's field is "X, Y", but the value stored is X alone; the description carries
            // both coordinates.
            if (!posicao_valida(c)) {
                anota("X, Y", c.X,
                      "(" + std::to_string(c.X) + ", " + std::to_string(c.Y) +
                          ") is not a valid position for the box check of play: the robot "
                          "stands still while X, Y stay there (keep the last placement)");
            }
        }
    }

    // The box check of play: the robot's square at its command's X, Y and
    // (clamped) heading, within the whole field with the goals.
    static bool posicao_valida(const TEstadoObjeto &c) {
        // The same heading clamp the angle message describes: -10 gives 0, 370 gives 10, and 360
        // stays 360.
        const int32_t angulo = c.Angulo < 0 ? 0 : c.Angulo > 360 ? c.Angulo % 360 : c.Angulo;
        const TArea_Permitida &a = kCampoInteiro;
        // Four of the robot's corners, each tested against one side of kCampoInteiro; a single
        // corner outside makes the position invalid.
        return Canto_Robo(c.X, c.Y, angulo, 2).x >= a.X_Min &&
               Canto_Robo(c.X, c.Y, angulo, 4).x <= a.X_Max &&
               Canto_Robo(c.X, c.Y, angulo, 3).y >= a.Y_Min &&
               Canto_Robo(c.X, c.Y, angulo, 1).y <= a.Y_Max;
    }

    // Each kind of problem once per robot (per situation for placements).
    using Chave = std::tuple<ProblemaEstrategia::Tipo, uint8_t, std::string>;
    template <typename Preenche> void Anota(const Chave &chave, Preenche preenche) {
        // set::insert reports whether the key was new; on a repeat this returns before the fill-in
        // lambda runs, so its description is never built.
        if (!vistos_.insert(chave).second) {
            return;
        }
        ProblemaEstrategia problema;
        problema.Tipo_Problema = std::get<0>(chave);
        // Situation and step are taken from the run's current ones before the fill-in, which may
        // then set the other fields.
        problema.Situacao = situacao_;
        problema.Passo = passo_;
        preenche(problema);
        rodada_.Problemas.push_back(std::move(problema));
    }

    CorEquipe lado_;
    ResultadoVerificacao &resultado_;
    std::unique_ptr<EstrategiaCarregada> carregada_;
    EstrategiaIsolada *isolada_;
    std::unique_ptr<SessaoPartida> sessao_;
    // Accumulated across the whole run and returned by copy from Joga at whichever point the run
    // stops.
    RodadaVerificacao rodada_;
    std::set<Chave> vistos_;
    uint8_t situacao_ = Inicio;
    long passo_ = 0;
    double soma_us_ = 0;
};

// The JSON "kind" names; the empty string is reached only for a value outside the enum.
const char *nome_tipo(ProblemaEstrategia::Tipo tipo) {
    switch (tipo) {
    case ProblemaEstrategia::Tipo::Colocacao:
        return "placement";
    case ProblemaEstrategia::Tipo::Comando_Jogo:
        return "play_command";
    case ProblemaEstrategia::Tipo::Escrita_Fora:
        return "write_outside";
    case ProblemaEstrategia::Tipo::Falha:
        return "fault";
    case ProblemaEstrategia::Tipo::Desenho:
        return "drawing";
    }
    return "";
}

const char *nome_oponente(RodadaVerificacao::Oponente oponente) {
    return oponente == RodadaVerificacao::Oponente::Parado ? "parked" : "sample";
}

std::string titulo(const RodadaVerificacao &rodada) {
    return std::string("as ") + Cor_Em_Ingles(rodada.Lado) + " against " +
           (rodada.Contra == RodadaVerificacao::Oponente::Parado ? "a parked team"
                                                                 : "the sample strategy");
}

// One decimal place through snprintf: 12.345 gives "12.3".
std::string decimal(double valor) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f", valor);
    return texto;
}

} // namespace

std::size_t ResultadoVerificacao::Total_Problemas() const {
    std::size_t total = 0;
    for (const RodadaVerificacao &rodada : Rodadas) {
        total += rodada.Problemas.size();
    }
    return total;
}

// The first failure in run order (blue parked, blue sample, yellow parked, yellow sample), then in
// recording order within a run; nullptr when no problem carries one.
const FalhaEstrategia *ResultadoVerificacao::Primeira_Falha() const {
    for (const RodadaVerificacao &rodada : Rodadas) {
        for (const ProblemaEstrategia &problema : rodada.Problemas) {
            if (problema.Falha) {
                return &*problema.Falha;
            }
        }
    }
    return nullptr;
}

ResultadoVerificacao Verifica_Estrategia(const fs::path &biblioteca,
                                         const OpcoesVerificacao &opcoes) {
    ResultadoVerificacao resultado;
    // Made absolute once, so every Rodada loads the same path and every rendering names it the
    // same way.
    resultado.Biblioteca = fs::absolute(biblioteca).lexically_normal();
    double soma_us = 0;
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        for (const auto contra :
             {RodadaVerificacao::Oponente::Parado, RodadaVerificacao::Oponente::Amostra}) {
            // Each Rodada is built and destroyed inside the loop, so each run has a fresh isolated
            // host and session; an ErroEstrategia from loading is not caught and leaves this
            // function.
            Rodada rodada(resultado.Biblioteca, lado, contra, opcoes, resultado);
            resultado.Rodadas.push_back(rodada.Joga(opcoes.Passos_De_Jogo));
            soma_us += rodada.Soma_Us();
        }
    }
    // A mean over every completed call of all runs: 80 calls summing 4000 us give 50.0; with no
    // completed call it is 0 rather than a division by zero.
    resultado.Media_Us =
        resultado.Chamadas > 0 ? soma_us / static_cast<double>(resultado.Chamadas) : 0;
    return resultado;
}

std::string Texto_Verificacao(const ResultadoVerificacao &resultado) {
    std::string texto = resultado.Biblioteca.string() + "\n";
    for (const RodadaVerificacao &rodada : resultado.Rodadas) {
        const std::size_t n = rodada.Problemas.size();
        // Per run, "clean" or a count, with "problem" in the singular for exactly one.
        texto += "  " + titulo(rodada) + ": " +
                 (n == 0 ? "clean" : std::to_string(n) + (n == 1 ? " problem" : " problems")) +
                 "\n";
        for (const ProblemaEstrategia &problema : rodada.Problemas) {
            texto += "    " + problema.Descricao + "\n";
        }
    }
    texto += "  calls: " + std::to_string(resultado.Chamadas) + ", " + decimal(resultado.Media_Us) +
             " us on average, " + decimal(resultado.Pior_Us) + " us at worst\n";
    const std::size_t total = resultado.Total_Problemas();
    texto += total == 0 ? "clean\n"
                        : std::to_string(total) + (total == 1 ? " problem\n" : " problems\n");
    return texto;
}

std::string Json_Verificacao(const ResultadoVerificacao &resultado) {
    nlohmann::json rodadas = nlohmann::json::array();
    for (const RodadaVerificacao &rodada : resultado.Rodadas) {
        nlohmann::json problemas = nlohmann::json::array();
        for (const ProblemaEstrategia &p : rodada.Problemas) {
            nlohmann::json item = {{"kind", nome_tipo(p.Tipo_Problema)},
                                   {"situation", Nome_Situacao(p.Situacao)},
                                   {"situation_code", p.Situacao},
                                   {"step", p.Passo},
                                   {"description", p.Descricao}};
            // Keys beyond the common five are added only when set: robot when non-zero, the
            // placement's request and code when a diagnosis exists.
            if (p.Robo != 0) {
                item["robot"] = p.Robo;
            }
            if (p.Diagnostico) {
                item["x"] = p.Diagnostico->Pedido.X;
                item["y"] = p.Diagnostico->Pedido.Y;
                item["heading"] = p.Diagnostico->Pedido.Angulo;
                item["code"] = p.Diagnostico->Codigo;
            }
            // field and value are written only for play commands, the only kind whose fill-in sets
            // Campo and Valor.
            if (p.Tipo_Problema == ProblemaEstrategia::Tipo::Comando_Jogo) {
                item["field"] = p.Campo;
                item["value"] = p.Valor;
            }
            if (!p.Lugar.empty()) {
                item["place"] = p.Lugar;
            }
            if (p.Falha) {
                item["what"] = Texto_Motivo(*p.Falha);
            }
            problemas.push_back(std::move(item));
        }
        rodadas.push_back({{"team", Cor_Em_Ingles(rodada.Lado)},
                           {"opponent", nome_oponente(rodada.Contra)},
                           {"calls", rodada.Chamadas},
                           {"problems", std::move(problemas)}});
    }
    const nlohmann::json documento = {
        {"library", resultado.Biblioteca.string()},
        {"clean", resultado.Limpa()},
        {"problems", resultado.Total_Problemas()},
        {"runs", std::move(rodadas)},
        {"calls", resultado.Chamadas},
        {"call_time_us", {{"mean", resultado.Media_Us}, {"worst", resultado.Pior_Us}}}};
    // Indented by two spaces and ending in a newline, like the text form.
    return documento.dump(2) + "\n";
}

} // namespace zandova

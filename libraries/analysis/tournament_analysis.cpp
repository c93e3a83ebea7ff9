/*
 * Reads a tournament's results file, one JSON object per line, and checks every field of each
 * line. Repeated lines are kept once, and lines that name the same match with different outcomes
 * are all dropped. Each match left is then opened through its recording, analysed, and added to
 * both of its strategies, which are keyed by the library's SHA-256. Problems never stop the run: a
 * bad line, a mismatched recording or a failed analysis becomes a warning prefixed with file:line,
 * and only that match is left out. Strategies come out sorted by name, then by hash.
 */
#include "analysis/tournament_analysis.h"

#include "recording/regular_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>

namespace zandova {

namespace {

using nlohmann::json;

// A field of a results line that cannot be used; the text names it.
struct CampoInvalido {
    // The message thrown by the field checks; Le_Resultados catches it and appends it after the
    // file:line prefix.
    std::string Motivo;
};

// Exactly 64 digits, lowercase only: an uppercase hex digit fails.
bool e_sha256(const std::string &texto) {
    return texto.size() == 64 && std::all_of(texto.begin(), texto.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

const json *campo_de(const json &objeto, const char *chave) {
    const auto achado = objeto.find(chave);
    return achado == objeto.end() ? nullptr : &*achado;
}

// A whole number within [menor, maior] (a float or a bool is not one).
int64_t inteiro(const json &valor, const std::string &nome, int64_t menor, int64_t maior) {
    // A parsed non-negative integer is stored as unsigned, so it is read as uint64_t and compared
    // against maior without overflowing.
    if (valor.is_number_integer()) {
        if (valor.is_number_unsigned()
                ? valor.get<uint64_t>() <= static_cast<uint64_t>(maior)
                : valor.get<int64_t>() >= menor && valor.get<int64_t>() <= maior) {
            return valor.is_number_unsigned() ? static_cast<int64_t>(valor.get<uint64_t>())
                                              : valor.get<int64_t>();
        }
    }
    // Floats (2.0), bools (true) and strings all fail is_number_integer and end up here, as do
    // integers out of range.
    throw CampoInvalido{"'" + nome + "' is not a whole number in " + std::to_string(menor) + ".." +
                        std::to_string(maior)};
}

// A required field: absent, null or any type other than a string throws.
std::string texto(const json &objeto, const char *chave, const std::string &nome) {
    const json *valor = campo_de(objeto, chave);
    if (valor == nullptr || !valor->is_string()) {
        throw CampoInvalido{"'" + nome + "' is missing or not a string"};
    }
    return valor->get<std::string>();
}

// An optional field: absent or null, or what ler makes of it.
template <typename F> void se_houver(const json &objeto, const char *chave, F ler) {
    const json *valor = campo_de(objeto, chave);
    if (valor != nullptr && !valor->is_null()) {
        ler(*valor);
    }
}

// Exactly two whole numbers, blue first, each within 0..kMaiorPlacar.
std::array<int32_t, 2> placar(const json &valor, const char *nome) {
    if (!valor.is_array() || valor.size() != 2) {
        throw CampoInvalido{std::string("'") + nome + "' is not [blue, yellow]"};
    }
    return {static_cast<int32_t>(inteiro(valor[0], nome, 0, kMaiorPlacar)),
            static_cast<int32_t>(inteiro(valor[1], nome, 0, kMaiorPlacar))};
}

// i is 0 for blue and 1 for yellow, the index into Sha256 and Nome.
void le_lado(const json &linha, const char *cor, std::size_t i, ResultadoLido &r) {
    const json *lado = campo_de(linha, cor);
    if (lado == nullptr || !lado->is_object()) {
        throw CampoInvalido{std::string("no object '") + cor + "'"};
    }
    r.Sha256[i] = texto(*lado, "sha256", std::string(cor) + ".sha256");
    if (!e_sha256(r.Sha256[i])) {
        throw CampoInvalido{std::string("'") + cor + ".sha256' is not 64 hex digits"};
    }
    se_houver(*lado, "path", [&](const json &caminho) {
        if (!caminho.is_string()) {
            throw CampoInvalido{std::string("'") + cor + ".path' is not a string"};
        }
        // Only the file name is kept as the display name: "libs/a/strat.so" gives "strat.so".
        r.Nome[i] = std::filesystem::path(caminho.get<std::string>()).filename().string();
    });
}

// Every field a results line may have, checked; unknown fields are left
// alone (a newer tournament may add some).
ResultadoLido le_linha(const json &linha) {
    // The checks run in order and the first failure throws, so a warning names only one field.
    ResultadoLido r;
    le_lado(linha, "blue", 0, r);
    le_lado(linha, "yellow", 1, r);
    r.Abertura = texto(linha, "opening", "opening");
    // The opening must be a non-empty string of at most 64 characters.
    if (r.Abertura.empty() || r.Abertura.size() > 64) {
        throw CampoInvalido{"'opening' is not an opening's name"};
    }
    const json *passos = campo_de(linha, "steps");
    if (passos == nullptr) {
        throw CampoInvalido{"no 'steps'"};
    }
    r.Passos = inteiro(*passos, "steps", 1, arquivo_partida::kMaiorNumeroDeLinhas);
    // rules must be present but may be null. Null leaves Regras_Sha256 empty, which chave writes
    // as "-".
    const json *regras = campo_de(linha, "rules");
    if (regras == nullptr) {
        throw CampoInvalido{"no 'rules'"};
    }
    if (!regras->is_null()) {
        if (!regras->is_object()) {
            throw CampoInvalido{"'rules' is neither null nor an object"};
        }
        r.Regras_Sha256 = texto(*regras, "sha256", "rules.sha256");
        if (!e_sha256(*r.Regras_Sha256)) {
            throw CampoInvalido{"'rules.sha256' is not 64 hex digits"};
        }
        // rules.path is checked for type but not kept.
        se_houver(*regras, "path", [](const json &caminho) {
            if (!caminho.is_string()) {
                throw CampoInvalido{"'rules.path' is not a string"};
            }
        });
    }
    se_houver(linha, "forfeit", [&](const json &wo) {
        // A forfeit that is not a string becomes "?", so it fails the check below with the same
        // message.
        r.Wo = wo.is_string() ? wo.get<std::string>() : "?";
        if (r.Wo != "blue" && r.Wo != "yellow" && r.Wo != "both") {
            throw CampoInvalido{"'forfeit' is not null, \"blue\", \"yellow\" or \"both\""};
        }
    });
    se_houver(linha, "score", [&](const json &v) { r.Placar = placar(v, "score"); });
    se_houver(linha, "raw_score", [&](const json &v) { r.Placar_Bruto = placar(v, "raw_score"); });
    // A double forfeit has no score (a raw one when both teams' placements
    // were wrong, none when the worker died); every other match has both.
    if (r.Wo == "both" ? r.Placar.has_value() : !r.Placar || !r.Placar_Bruto) {
        throw CampoInvalido{r.Wo == "both" ? "a double forfeit with a score"
                                           : "no 'score' or 'raw_score' [blue, yellow]"};
    }
    // Stopped by two sound placements that overlap: no one forfeits.
    se_houver(linha, "stopped", [&](const json &parada) {
        // A stop is allowed only when forfeit is absent or null, which leaves Wo empty.
        if (!parada.is_object() || !r.Wo.empty()) {
            throw CampoInvalido{"'stopped' is not the stop of a match without a forfeit"};
        }
        const json *passo = campo_de(parada, "step");
        if (passo == nullptr) {
            throw CampoInvalido{"no 'stopped.step'"};
        }
        // These calls' results are discarded: the fields are only validated.
        inteiro(*passo, "stopped.step", 0, arquivo_partida::kMaiorPasso);
        texto(parada, "cause", "stopped.cause");
    });
    se_houver(linha, "ruleset_version",
              [](const json &v) { inteiro(v, "ruleset_version", 0, UINT32_MAX); });
    se_houver(linha, "steps_played", [&](const json &v) {
        inteiro(v, "steps_played", 0, arquivo_partida::kMaiorNumeroDeLinhas);
    });
    se_houver(linha, "calls", [](const json &chamadas) {
        if (!chamadas.is_object()) {
            throw CampoInvalido{"'calls' is not an object"};
        }
        // The names under calls can be anything; each count must be a whole number.
        for (const auto &[nome, quantas] : chamadas.items()) {
            inteiro(quantas, "calls." + nome, 0, arquivo_partida::kMaiorNumeroDeLinhas);
        }
    });
    std::string equipe_falta;
    se_houver(linha, "fault", [&](const json &falta) {
        if (!falta.is_object()) {
            throw CampoInvalido{"'fault' is neither null nor an object"};
        }
        equipe_falta = texto(falta, "team", "fault.team");
        texto(falta, "cause", "fault.cause");
        se_houver(falta, "library", [](const json &v) {
            if (!v.is_string()) {
                throw CampoInvalido{"'fault.library' is not a string"};
            }
        });
        se_houver(falta, "step",
                  [](const json &v) { inteiro(v, "fault.step", 0, arquivo_partida::kMaiorPasso); });
    });
    // The team that forfeits is the one at fault, and only a fault forfeits.
    if (equipe_falta != r.Wo) {
        throw CampoInvalido{"'forfeit' is not 'fault.team'"};
    }
    se_houver(linha, "duration_s", [](const json &v) {
        // is_number also accepts integers, which get<double> converts.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
            throw CampoInvalido{"'duration_s' is not a number of seconds"};
        }
    });
    se_houver(linha, "finished_at", [](const json &v) {
        if (!v.is_string()) {
            throw CampoInvalido{"'finished_at' is not a string"};
        }
    });
    // Lines without a recording were already skipped by Le_Resultados; here it is checked for type
    // and emptiness, then kept.
    se_houver(linha, "recording", [&](const json &v) {
        if (!v.is_string() || v.get<std::string>().empty()) {
            throw CampoInvalido{"'recording' is not a path"};
        }
        r.Gravacao = v.get<std::string>();
    });
    // The outcome and the file: what a repeated line must agree on.
    json conteudo = {{"forfeit", r.Wo},
                     {"fault", linha.value("fault", json())},
                     {"score", linha.value("score", json())},
                     {"raw_score", linha.value("raw_score", json())},
                     {"recording", linha.value("recording", json())}};
    // value() puts null for an absent field, and the dump is compared as a string between lines
    // with the same key.
    r.Conteudo = conteudo.dump();
    return r;
}

// Identifies a match by both libraries, the opening, the number of steps and the rules' hash ("-"
// when null).
std::string chave(const ResultadoLido &r) {
    return r.Sha256[0] + ' ' + r.Sha256[1] + ' ' + r.Abertura + ' ' + std::to_string(r.Passos) +
           ' ' + r.Regras_Sha256.value_or("-");
}

// Adds one match to e, seen from lado's side.
void soma(EstrategiaNoTorneio &e, const AnalisePartida &a, CorEquipe lado) {
    const int32_t pro = lado == CorEquipe::Azul ? a.Gols_Azul : a.Gols_Amarelo;
    const int32_t contra = lado == CorEquipe::Azul ? a.Gols_Amarelo : a.Gols_Azul;
    ++e.Partidas;
    // Each bool adds 1 or 0, and exactly one of the three is true.
    e.Vitorias += pro > contra;
    e.Empates += pro == contra;
    e.Derrotas += pro < contra;
    e.Gols_Pro += pro;
    e.Gols_Contra += contra;
    e.Passos_De_Jogo += a.Passos_De_Jogo;
    // Steps with shared possession (Posse_Dividida) count for neither team.
    e.Passos_Com_Posse += lado == CorEquipe::Azul ? a.Posse_Azul : a.Posse_Amarela;
    for (const RoboAnalisado &robo : a.Robos) {
        if (robo.Lado == lado) {
            e.Distancia += robo.Distancia;
        }
    }
    for (const Chute &chute : a.Chutes) {
        if (chute.Equipe == lado) {
            ++e.Chutes;
            e.Chutes_Com_Gol += chute.Gol;
        }
    }
    // Yellow attacks towards x = 0: its columns are read right to left.
    for (int linha = 0; linha < MapaCalor::kLinhas; ++linha) {
        for (int coluna = 0; coluna < MapaCalor::kColunas; ++coluna) {
            // Yellow's columns are mirrored, so both teams' maps attack towards high x: column 0
            // takes yellow's column 29.
            const int origem = lado == CorEquipe::Azul ? coluna : MapaCalor::kColunas - 1 - coluna;
            e.Calor_Bola.Em(coluna, linha) += a.Calor_Bola.Em(origem, linha);
        }
    }
}

} // namespace

// Reads every line, tolerating bad ones, and returns the kept matches, the count of non-blank
// lines and the warnings.
ResultadosLidos Le_Resultados(std::string_view texto_arquivo, const std::string &nome) {
    ResultadosLidos lidos;
    std::vector<ResultadoLido> todas;
    long numero = 0;
    while (!texto_arquivo.empty()) {
        // find gives npos when there is no newline; the min turns that into the remaining size, so
        // a last line without a newline is still read.
        const std::size_t fim = std::min(texto_arquivo.find('\n'), texto_arquivo.size());
        const std::string_view texto_linha = texto_arquivo.substr(0, fim);
        // Bounded so a last line without a newline empties the view instead of running past its
        // end.
        texto_arquivo.remove_prefix(std::min(fim + 1, texto_arquivo.size()));
        // numero counts every line, blank ones included, so warnings point at the file's actual
        // lines.
        ++numero;
        // Lines of only whitespace are skipped and not counted in Linhas.
        if (texto_linha.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        ++lidos.Linhas;
        const std::string onde = nome + ":" + std::to_string(numero) + ": ";
        // With no callback and exceptions turned off, bad JSON yields a discarded value instead of
        // throwing.
        const json linha = json::parse(texto_linha, nullptr, false);
        if (linha.is_discarded() || !linha.is_object()) {
            lidos.Avisos.push_back(onde + "not a JSON object");
            continue;
        }
        const json *gravacao = campo_de(linha, "recording");
        // An absent or null recording is warned about here, before the field checks.
        if (gravacao == nullptr || gravacao->is_null()) {
            lidos.Avisos.push_back(onde + "no 'recording'");
            continue;
        }
        try {
            todas.push_back(le_linha(linha));
            // le_linha does not know the line number, so it is set afterwards.
            todas.back().Linha = numero;
        } catch (const CampoInvalido &erro) {
            lidos.Avisos.push_back(onde + erro.Motivo);
        }
    }
    // Lines of one match: one record when they agree, none when they do not
    // (which one is right cannot be told from the file).
    std::map<std::string, std::vector<std::size_t>> por_chave;
    for (std::size_t i = 0; i < todas.size(); ++i) {
        // Indices are pushed in file order, so each group's front is its earliest line.
        por_chave[chave(todas[i])].push_back(i);
    }
    for (std::size_t i = 0; i < todas.size(); ++i) {
        const std::vector<std::size_t> &mesmas = por_chave[chave(todas[i])];
        const ResultadoLido &primeira = todas[mesmas.front()];
        const std::string onde = nome + ":" + std::to_string(todas[i].Linha) + ": ";
        const auto diverge = std::find_if(mesmas.begin(), mesmas.end(), [&](std::size_t k) {
            return todas[k].Conteudo != primeira.Conteudo;
        });
        if (diverge != mesmas.end()) {
            // The first line names the first line that differs; every other line names the first.
            const long outra = todas[mesmas.front() == i ? *diverge : mesmas.front()].Linha;
            lidos.Avisos.push_back(onde + "the same match as line " + std::to_string(outra) +
                                   " with another outcome or recording; both left out");
        } else if (mesmas.front() != i) {
            lidos.Avisos.push_back(onde + "repeats line " + std::to_string(primeira.Linha) +
                                   "; counted once");
        } else {
            lidos.Partidas.push_back(todas[i]);
        }
    }
    return lidos;
}

AnaliseTorneio Analisa_Torneio(const std::filesystem::path &resultados,
                               const ParametrosAnalise &parametros) {
    std::string conteudo;
    {
        // The inner scope closes the file before the text is parsed.
        const ArquivoRegular arquivo(resultados, "results file");
        // The size is checked before resize so an oversized file is never allocated; >> 20 turns
        // bytes into MiB.
        if (arquivo.Tamanho() > kMaiorArquivoResultados) {
            throw ErroGravacao(resultados.string() + ": the results file is larger than " +
                               std::to_string(kMaiorArquivoResultados >> 20) + " MiB");
        }
        conteudo.resize(static_cast<std::size_t>(arquivo.Tamanho()));
        if (!arquivo.Le(0, conteudo.size(), conteudo.data())) {
            throw ErroGravacao(resultados.string() + ": cannot read the results file");
        }
    }
    ResultadosLidos lidos = Le_Resultados(conteudo, resultados.string());
    AnaliseTorneio analise;
    analise.Arquivo = resultados.string();
    analise.Linhas = lidos.Linhas;
    analise.Avisos = std::move(lidos.Avisos);
    std::map<std::string, EstrategiaNoTorneio> por_sha;
    for (const ResultadoLido &r : lidos.Partidas) {
        const std::string onde = resultados.string() + ":" + std::to_string(r.Linha) + ": ";
        // Every kept line has Gravacao set, because Le_Resultados left out lines without a
        // recording.
        std::filesystem::path arquivo = *r.Gravacao;
        // A relative recording path is taken from the results file's directory.
        if (arquivo.is_relative()) {
            arquivo = resultados.parent_path() / arquivo;
        }
        // One file that cannot be read or analysed, whatever the reason,
        // leaves out its match only.
        try {
            LeitorGravacao leitor(arquivo);
            const CabecalhoGravacao &c = leitor.Cabecalho();
            // A recording made with other libraries than the line names leaves its match out.
            if (c.Azul.Sha256 != r.Sha256[0] || c.Amarela.Sha256 != r.Sha256[1]) {
                analise.Avisos.push_back(onde + arquivo.string() +
                                         ": the recording's libraries are not the line's");
                continue;
            }
            const AnalisePartida partida = Analisa(leitor, parametros);
            // A score counts only within 0..kMaiorPlacar and no larger than the recording's number
            // of rows.
            const auto gols_validos = [&](int32_t gols) {
                return gols >= 0 && gols <= kMaiorPlacar && gols <= leitor.Linhas();
            };
            if (!gols_validos(partida.Gols_Azul) || !gols_validos(partida.Gols_Amarelo)) {
                analise.Avisos.push_back(onde + arquivo.string() + ": the recording's score (" +
                                         std::to_string(partida.Gols_Azul) + " x " +
                                         std::to_string(partida.Gols_Amarelo) +
                                         ") is not a match's");
                continue;
            }
            for (std::size_t i = 0; i < 2; ++i) {
                // Keyed by hash, so one library under different file names is summed once. The
                // first name seen is kept, or the hash's first 12 digits when the line had no
                // path.
                EstrategiaNoTorneio &e = por_sha[r.Sha256[i]];
                e.Sha256 = r.Sha256[i];
                if (e.Nome.empty()) {
                    e.Nome = r.Nome[i].empty() ? r.Sha256[i].substr(0, 12) : r.Nome[i];
                }
                soma(e, partida, i == 0 ? CorEquipe::Azul : CorEquipe::Amarelo);
            }
            ++analise.Partidas_Analisadas;
        } catch (const std::bad_alloc &) {
            analise.Avisos.push_back(onde + arquivo.string() +
                                     ": not enough memory to analyse the recording");
        } catch (const std::exception &erro) {
            analise.Avisos.push_back(onde + erro.what());
        }
    }
    // The map yields strategies in hash order. The sort then orders them by name, with the hash
    // breaking ties so equal names still come out in a fixed order.
    for (auto &[sha, estrategia] : por_sha) {
        analise.Estrategias.push_back(std::move(estrategia));
    }
    std::sort(analise.Estrategias.begin(), analise.Estrategias.end(),
              [](const EstrategiaNoTorneio &a, const EstrategiaNoTorneio &b) {
                  return std::tie(a.Nome, a.Sha256) < std::tie(b.Nome, b.Sha256);
              });
    return analise;
}

} // namespace zandova

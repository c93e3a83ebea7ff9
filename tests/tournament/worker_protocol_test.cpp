// The worker's request and answer lines: what a request may hold, what it
// is refused for (naming the field), and answers that the orchestrator's
// reader takes, whatever text a fault carries.
#include "tournament/tournament_protocol.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace zandova::torneio {
namespace {

// A request that Le_Pedido accepts, with every field filled. Its id 17 is what the refusal table
// expects back. It has no "record", so a match file is absent unless com adds one.
const std::string kPedido =
    R"({"id": 17, "blue": "/abs/a.so", "yellow": "/abs/b.so", "opening": "PenaltiE2",)"
    R"( "steps": 15000, "rules": "/abs/r.toml", "call_limit_ms": 250, "wall_limit_s": 1.5})";

// kPedido with one field's text replaced (or removed when por is empty).
std::string com(const std::string &campo, const std::string &por) {
    // por is JSON text, not a bare value: "17" in quotes becomes a string, 17 a number, and "null"
    // a JSON null that stays as a field rather than removing it. dump gives a single line with no
    // spaces.
    nlohmann::json pedido = nlohmann::json::parse(kPedido);
    if (por.empty()) {
        pedido.erase(campo);
    } else {
        pedido[campo] = nlohmann::json::parse(por);
    }
    return pedido.dump();
}

TEST(PedidoTorneio, ReadsEveryField) {
    const Pedido pedido = Le_Pedido(kPedido);
    EXPECT_EQ(pedido.Id, 17);
    EXPECT_EQ(pedido.Azul, "/abs/a.so");
    EXPECT_EQ(pedido.Amarela, "/abs/b.so");
    ASSERT_TRUE(pedido.Abertura.has_value());
    EXPECT_EQ(*pedido.Abertura, Comando::PenaltiE2);
    EXPECT_EQ(pedido.Passos, 15000);
    EXPECT_EQ(pedido.Regras, "/abs/r.toml");
    EXPECT_EQ(pedido.Limite_Chamada_Ms, 250);
    EXPECT_DOUBLE_EQ(pedido.Limite_Partida_S, 1.5);

    // A negative id is read as it stands.
    const Pedido sonda = Le_Pedido(com("id", "-1"));
    EXPECT_EQ(sonda.Id, -1);
    // "kickoff" is read as no set-piece, and Nome_Abertura turns the empty opening back into
    // "kickoff".
    const Pedido simples = Le_Pedido(com("opening", R"("kickoff")"));
    EXPECT_FALSE(simples.Abertura.has_value());
    EXPECT_EQ(Nome_Abertura(simples.Abertura), "kickoff");
    // rules may be null, unlike wall_limit_s, which the table refuses when null.
    EXPECT_FALSE(Le_Pedido(com("rules", "null")).Regras.has_value());
    // A whole number is taken where seconds are expected, and read as 60.0.
    EXPECT_EQ(Le_Pedido(com("wall_limit_s", "60")).Limite_Partida_S, 60.0);
}

TEST(PedidoTorneio, TheMatchFileIsOptionalAndItsHeaderNamesDefaultToThePlayed) {
    EXPECT_FALSE(Le_Pedido(kPedido).Gravacao.has_value());
    // An absent record and a null one read alike.
    EXPECT_FALSE(Le_Pedido(com("record", "null")).Gravacao.has_value());

    const Pedido nomeada = Le_Pedido(
        com("record", R"({"path": "/out/m.zandova", "blue": "/t/a.so", "yellow": "/t/b.so"})"));
    ASSERT_TRUE(nomeada.Gravacao.has_value());
    EXPECT_EQ(nomeada.Gravacao->Arquivo, "/out/m.zandova");
    EXPECT_EQ(nomeada.Gravacao->Azul, "/t/a.so");
    EXPECT_EQ(nomeada.Gravacao->Amarela, "/t/b.so");

    // A null name and a missing one both come back as empty text.
    const Pedido simples = Le_Pedido(com("record", R"({"path": "/out/m.zandova", "blue": null})"));
    ASSERT_TRUE(simples.Gravacao.has_value());
    EXPECT_EQ(simples.Gravacao->Azul, "");
    EXPECT_EQ(simples.Gravacao->Amarela, "");
}

// One row of the refusal table. motivo must appear somewhere in the error message, so some rows
// check only the start of it.
struct Recusa {
    std::string linha;
    bool com_id; // the answer can name the request
    std::string motivo;
};

class PedidoRecusado : public testing::TestWithParam<Recusa> {};

// Any request that Le_Pedido accepts fails the row. A refused one must carry the id exactly when
// the id field itself was readable, which is why rows that spoil the id, or the whole line, expect
// none.
TEST_P(PedidoRecusado, NamesTheFieldAndKeepsTheIdWhenThereIsOne) {
    try {
        Le_Pedido(GetParam().linha);
        FAIL() << "accepted: " << GetParam().linha;
    } catch (const ErroPedido &erro) {
        EXPECT_NE(std::string(erro.what()).find(GetParam().motivo), std::string::npos)
            << erro.what();
        EXPECT_EQ(erro.Id().has_value(), GetParam().com_id);
        if (GetParam().com_id) {
            EXPECT_EQ(*erro.Id(), 17);
        }
    }
}

// Bounds in the table: steps runs from 0 to 2147483647, so -1 and 2147483648 fail; call_limit_ms
// starts at 1 and must be whole; wall_limit_s is refused at 0, at 1e9 and as null. A bad record
// value is quoted back as JSON: "m.zandova" with its quotes, 3 bare, a missing path as null.
INSTANTIATE_TEST_SUITE_P(
    Tabela, PedidoRecusado,
    testing::Values(
        Recusa{"garbage", false, "request: not a line of JSON"},
        Recusa{"[1, 2]", false, "request: not a JSON object"},
        Recusa{com("id", ""), false, "request: no 'id'"},
        Recusa{com("id", R"("17")"), false, "'id' must be a whole number"},
        Recusa{com("id", "1.5"), false, "'id' must be a whole number"},
        Recusa{com("blue", ""), true, "request: no 'blue'"},
        Recusa{com("yellow", R"("")"), true, "'yellow' must be a non-empty text"},
        Recusa{com("opening", R"("Iniciar")"), true, "'opening' must be kickoff or a set-piece"},
        Recusa{com("opening", R"("Escanteio")"), true, "'opening' must be kickoff"},
        Recusa{com("steps", "-1"), true, "'steps' must be a whole number from 0 to 2147483647"},
        Recusa{com("steps", "2147483648"), true, "'steps' must be a whole number"},
        Recusa{com("steps", "18446744073709551615"), true, "'steps' must be a whole number"},
        Recusa{com("rules", "3"), true, "'rules' must be a non-empty text"},
        Recusa{com("call_limit_ms", "0"), true, "'call_limit_ms' must be a whole number from 1"},
        Recusa{com("call_limit_ms", "100.5"), true, "'call_limit_ms' must be a whole number"},
        Recusa{com("wall_limit_s", "0"), true, "'wall_limit_s' must be a number of seconds"},
        Recusa{com("wall_limit_s", "1e9"), true, "'wall_limit_s' must be a number of seconds"},
        Recusa{com("wall_limit_s", "null"), true, "'wall_limit_s' must be a number"},
        Recusa{com("record", R"("/out/m.zandova")"), true,
               "'record' must be null or an object with 'path'"},
        Recusa{com("record", R"({"blue": "/t/a.so"})"), true,
               "'record.path' must be an absolute path, not null"},
        Recusa{com("record", R"({"path": "m.zandova"})"), true,
               "'record.path' must be an absolute path, not \"m.zandova\""},
        Recusa{com("record", R"({"path": "/m.zandova", "yellow": 3})"), true,
               "'record.yellow' must be an absolute path, not 3"}));

TEST(RespostaTorneio, AnAnswerWithAFaultIsOneLineTheOrchestratorReads) {
    Resultado resultado;
    resultado.Id = 4;
    resultado.Gols_Azul = 2;
    resultado.Gols_Amarelo = 1;
    resultado.Passos = 300;
    resultado.Versao_Regras = 3;
    // Chamadas is indexed by BotaoArbitro; only Bola_Presa gets calls here, so every other button
    // must still appear with 0.
    resultado.Chamadas[static_cast<std::size_t>(BotaoArbitro::Bola_Presa)] = 2;
    // A message with a line break, an accent and a byte that is no UTF-8.
    resultado.Falta_Partida =
        Falta{CorEquipe::Amarelo, "/abs/b.so", 300, "Erro interno: robô\nfora \xff"};
    resultado.Duracao_S = 0.01234567;
    const std::string linha = Linha_Resultado(resultado);

    // The closing newline is the only line break, so the one inside the cause must leave escaped.
    ASSERT_EQ(linha.back(), '\n');
    EXPECT_EQ(linha.find('\n'), linha.size() - 1);
    const nlohmann::json lida = nlohmann::json::parse(linha);
    EXPECT_EQ(lida["id"], 4);
    // score is written as [blue, yellow].
    EXPECT_EQ(lida["score"], nlohmann::json::parse("[2, 1]"));
    EXPECT_EQ(lida["steps"], 300);
    EXPECT_EQ(lida["ruleset_version"], 3);
    EXPECT_EQ(lida["calls"],
              nlohmann::json::parse(R"({"PenaltiE1": 0, "PenaltiE2": 0, "Tiro_de_Meta_E1": 0,)"
                                    R"( "Tiro_de_Meta_E2": 0, "Bola_Presa": 2})"));
    EXPECT_EQ(lida["fault"]["team"], "yellow");
    EXPECT_EQ(lida["fault"]["library"], "/abs/b.so");
    EXPECT_EQ(lida["fault"]["step"], 300);
    // The accented letter survives as UTF-8, while the stray 0xFF byte comes back as U+FFFD, the
    // three bytes EF BF BD.
    EXPECT_EQ(lida["fault"]["cause"], "Erro interno: robô\nfora \xEF\xBF\xBD");
    // The duration is rounded to six decimals: 0.01234567 becomes 0.012346.
    EXPECT_EQ(lida["duration_s"], 0.012346);

    // Without Gravacao_Pedida there is no "record" key at all, whereas "fault" with no fault is
    // present as null.
    EXPECT_FALSE(lida.contains("record"));

    resultado.Falta_Partida.reset();
    EXPECT_TRUE(nlohmann::json::parse(Linha_Resultado(resultado))["fault"].is_null());
}

TEST(RespostaTorneio, AnAnswerToARequestForAMatchFileNamesItOrNull) {
    Resultado resultado;
    resultado.Gravacao_Pedida = true;
    // A requested match file that was not written is named as null.
    EXPECT_TRUE(nlohmann::json::parse(Linha_Resultado(resultado))["record"].is_null());
    resultado.Gravacao = "/out/m.zandova";
    EXPECT_EQ(nlohmann::json::parse(Linha_Resultado(resultado))["record"], "/out/m.zandova");
}

TEST(RespostaTorneio, AnErrorNamesItsRequestOrNone) {
    // The exact text is compact, with no spaces and one closing newline; a missing id is written
    // as null.
    EXPECT_EQ(Linha_Erro(-1, "/nonexistent/x.so: file not found"),
              "{\"id\":-1,\"error\":\"/nonexistent/x.so: file not found\"}\n");
    EXPECT_EQ(Linha_Erro(std::nullopt, "request: not a line of JSON"),
              "{\"id\":null,\"error\":\"request: not a line of JSON\"}\n");
}

} // namespace
} // namespace zandova::torneio

/*
 * Builds the Portuguese texts the window shows about strategies: a strategy that failed, one that
 * wrote outside its command record, and a placement that was refused. Helpers in the anonymous
 * namespaces format the pieces: the reason for a failure, the file line, points, areas, corner and
 * piece names, and the sentence for a broken placement rule. The public functions join these
 * pieces. Both failure texts are built by falha_no_passo and differ only in their last line.
 */
#include "window/strategy_messages.h"

#include "zandova/rules.h"

namespace zandova::janela {

namespace {

using Regra = DiagnosticoColocacao::Regra;

// Each kind of failure gets one phrase: the signal by name, the status passed to exit, or the time
// limit in ms. A kind not handled by the switch gives an empty string.
QString motivo(const FalhaEstrategia &falha) {
    switch (falha.Tipo) {
    case FalhaEstrategia::Motivo::Sinal: {
        char nome[16];
        return QString("terminou com o sinal %1").arg(Nome_Sinal(falha.Sinal, nome));
    }
    case FalhaEstrategia::Motivo::Saida:
        return QString("chamou exit(%1)").arg(falha.Status);
    case FalhaEstrategia::Motivo::Sem_Resposta:
        return QString("não respondeu em %1 ms").arg(falha.Limite_Ms);
    }
    return {};
}

// An empty path adds nothing. Otherwise the result is a new line "Arquivo: " followed by the path.
QString arquivo(const std::filesystem::path &biblioteca) {
    return biblioteca.empty()
               ? QString()
               : QString::fromUtf8("\nArquivo: ") + QString::fromStdString(biblioteca.string());
}

// ponto(10, -3) gives "(10, -3)".
QString ponto(int32_t x, int32_t y) { return QString("(%1, %2)").arg(x).arg(y); }

QString area(const TArea_Permitida &a) {
    // An area with X_Min 0, X_Max 50, Y_Min 10 and Y_Max 20 reads "x 0..50, y 10..20".
    return QString("x %1..%2, y %3..%4").arg(a.X_Min).arg(a.X_Max).arg(a.Y_Min).arg(a.Y_Max);
}

// Corners are numbered 1 top, 2 left, 3 bottom and 4 right. Any other value is named as the
// rightmost corner.
QString nome_canto(int canto) {
    switch (canto) {
    case 1:
        return "o canto mais alto";
    case 2:
        return QString::fromUtf8("o canto mais à esquerda");
    case 3:
        return "o canto mais baixo";
    default:
        return QString::fromUtf8("o canto mais à direita");
    }
}

// Each field-corner piece is named with the line of its face. A code other than the first three is
// taken as the top-right piece.
QString nome_peca(uint8_t codigo_) {
    switch (codigo_) {
    case codigo::Canto_Superior_Esquerdo:
        return "a peça do canto superior esquerdo (face y - x = 825)";
    case codigo::Canto_Inferior_Esquerdo:
        return "a peça do canto inferior esquerdo (face x + y = 75)";
    case codigo::Canto_Inferior_Direito:
        return "a peça do canto inferior direito (face x - y = 1225)";
    default:
        return "a peça do canto superior direito (face x + y = 2125)";
    }
}

QString regra(const DiagnosticoColocacao &d) {
    // Most rule sentences begin with this prefix, such as "o canto mais alto (100, 200)".
    const QString canto = nome_canto(d.Canto) + " " + ponto(d.Canto_X, d.Canto_Y);
    // Only Lateral_Esquerda selects the left goal; every other code names the right one.
    const bool esquerdo = d.Codigo == codigo::Lateral_Esquerda;
    const QString gol = esquerdo ? "gol esquerdo" : "gol direito";
    switch (d.Tipo) {
    case Regra::Area_Invalida:
        return QString::fromUtf8("a área da situação é vazia (%1)").arg(area(d.Area));
    case Regra::Fora_Da_Area: {
        // Left and right corners (2 and 4) are compared on x; corner 3 is compared below the area
        // and every other corner above it, on y.
        const char *lado = d.Canto == 2   ? "à esquerda da"
                           : d.Canto == 4 ? "à direita da"
                           : d.Canto == 3 ? "abaixo da"
                                          : "acima da";
        const char *eixo = d.Canto == 2 || d.Canto == 4 ? "x" : "y";
        // The six string arguments fill %1 to %6 in one call. The later .arg calls then put Valor
        // into %7 and Limite into %8.
        return QString::fromUtf8("%1 fica %2 área %3 de %4 (%5): %6 %7 contra %8")
            .arg(canto, QString::fromUtf8(lado), Nome_Equipe(d.Lado),
                 QString(Nome_Situacao(d.Situacao)), area(d.Area), QString(eixo))
            .arg(d.Valor)
            .arg(d.Limite);
    }
    case Regra::Lateral:
        if (d.Codigo == codigo::Lateral_Superior) {
            return canto + QString::fromUtf8(" fica acima da lateral superior (y 900)");
        }
        if (d.Codigo == codigo::Lateral_Inferior) {
            return canto + QString::fromUtf8(" fica abaixo da lateral inferior (y 0)");
        }
        return canto + QString::fromUtf8(" alcança a linha de fundo %1 (um canto deve ficar em "
                                         "x %2) fora da boca do gol (y 276..624)")
                           .arg(esquerdo ? "esquerda" : "direita", esquerdo ? ">= 2" : "<= 1298");
    case Regra::Poste:
        return QString::fromUtf8("a trave do %1 em %2 fica dentro do robô")
            .arg(gol, ponto(d.Poste_X, d.Poste_Y));
    case Regra::Parede_Do_Gol:
        return canto + QString::fromUtf8(" entra no %1 além da sua parede %2")
                           .arg(gol, d.Canto == 1 ? "superior (y 625)" : "inferior (y 275)");
    case Regra::Fundo_Do_Gol:
        return canto + QString::fromUtf8(" passa mais de 2 unidades do fundo do %1 (o limite é "
                                         "x %2)")
                           .arg(gol)
                           .arg(d.Limite);
    case Regra::Canto_Do_Campo:
        return canto + QString::fromUtf8(" invade %1: %2").arg(nome_peca(d.Codigo)).arg(d.Valor);
    case Regra::Outro_Robo: {
        QString texto = QString::fromUtf8("sobrepõe a posição pedida para");
        // The first overlapped placement follows a space and each later one follows ", e". For
        // example, two robots give "... para o robô 1 azul em (..), ângulo 0, e o robô 2 amarelo
        // em ...".
        for (std::size_t i = 0; i < d.Sobrepostos.size(); ++i) {
            const auto &s = d.Sobrepostos[i];
            texto += QString::fromUtf8("%1 o robô %2 %3 em %4, ângulo %5")
                         .arg(i == 0 ? " " : ", e")
                         .arg(s.Robo)
                         .arg(s.Lado == CorEquipe::Azul ? "azul" : "amarelo",
                              ponto(s.Colocacao.X, s.Colocacao.Y))
                         .arg(s.Colocacao.Angulo);
        }
        return texto;
    }
    case Regra::Bola:
        return QString::fromUtf8("toca a bola no seu ponto %1: centros a %2 (uma face toca a bola "
                                 "abaixo de 57, um canto até 72,3)")
            .arg(ponto(d.Bola.X, d.Bola.Y))
            .arg(d.Distancia_Bola, 0, 'f', 1);
    }
    return {};
}

} // namespace

// "amarela" agrees with "equipe"; the robot list in regra uses "amarelo" because "robô" is
// masculine.
QString Nome_Equipe(CorEquipe lado) { return lado == CorEquipe::Azul ? "azul" : "amarela"; }

namespace {

// What failed, where and how; the callers say what it ended.
QString falha_no_passo(CorEquipe lado, const std::filesystem::path &biblioteca, long passo,
                       const FalhaEstrategia &falha) {
    // The sentence closes with its full stop before the file line is added, so the callers'
    // closing line comes after the file.
    return QString::fromUtf8("A estratégia %1 falhou no passo %2: %3.")
               .arg(Nome_Equipe(lado))
               .arg(passo)
               .arg(motivo(falha)) +
           arquivo(biblioteca);
}

} // namespace

QString Texto_Falha_Estrategia(CorEquipe lado, const std::filesystem::path &biblioteca, long passo,
                               const FalhaEstrategia &falha) {
    return falha_no_passo(lado, biblioteca, passo, falha) +
           QString::fromUtf8("\nA partida foi encerrada.");
}

QString Texto_Falha_Na_Reproducao(CorEquipe lado, const std::filesystem::path &biblioteca,
                                  long passo, const FalhaEstrategia &falha) {
    return falha_no_passo(lado, biblioteca, passo, falha) +
           QString::fromUtf8("\nA partida gravada não pôde ser jogada de novo além desse passo.");
}

QString Texto_Escrita_Fora(CorEquipe lado, const std::filesystem::path &biblioteca, long passo,
                           const char *lugar) {
    // lugar is read as UTF-8. The file line goes last.
    return QString::fromUtf8("A estratégia %1 escreveu fora do seu registro de comandos no passo "
                             "%2: %3. A escrita mudou só a cópia da estratégia; a partida segue.")
               .arg(Nome_Equipe(lado))
               .arg(passo)
               .arg(QString::fromUtf8(lugar)) +
           arquivo(biblioteca);
}

QString Detalhes_Colocacao(const DiagnosticoColocacao &d, long passo) {
    // The situation is shown both by name and by its number. The rule line is the sentence from
    // regra.
    return QString::fromUtf8("Equipe: %1\nRobô: %2\nSituação: %3 (%4)\nPasso: %5\n"
                             "Pedido: x %6, y %7, ângulo %8\nRegra: %9")
        .arg(d.Lado == CorEquipe::Azul ? "azul" : "amarela")
        .arg(d.Robo)
        .arg(QString(Nome_Situacao(d.Situacao)))
        .arg(d.Situacao)
        .arg(passo)
        .arg(d.Pedido.X)
        .arg(d.Pedido.Y)
        .arg(d.Pedido.Angulo)
        .arg(regra(d));
}

} // namespace zandova::janela

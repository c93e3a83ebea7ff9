// zandova-guide-pictures: the pictures of the strategy writer's guide. For
// every placement situation, the field as the window paints it, with the
// box each team may place its robots in (blue and yellow outlines) and the
// ball on its spot; and one picture of the field with its corner pieces and
// goals measured. Drawn by the view's own field painting on the window's
// QPainter surface, off screen.
#include "view/match_view.h"
#include "window/qt_surface.h"
#include "zandova/placement_diagnosis.h"
#include "zandova/rules.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <filesystem>
#include <iostream>
#include <string>

using namespace zandova;

namespace {

constexpr const char *kUso = "usage: zandova-guide-pictures DIRECTORY\n"
                             "Draws the guide's pictures of the placement situations into "
                             "DIRECTORY (PNG files).\n";

// The field takes 660 x 420 pixels (0.4 pixel per unit); a caption strip
// lies below it.
constexpr int kLargura = 660;
constexpr int kAlturaCampo = 420;
constexpr int kAlturaLegenda = 28;
constexpr int kCanetaCaixa = 6; // field units
// The yellow box is drawn this far inside the blue one, so that two boxes
// on the same lines both show.
constexpr int kRecuoAmarelo = 12;
const Cor kAzulCaixa{40, 90, 255};
const Cor kAmareloCaixa{255, 220, 0};
const Cor kLaranjaBola{255, 140, 0};

struct Figura {
    const char *arquivo;
    uint8_t situacao;
    const char *legenda;
};

// Situations 0..3 share their boxes and spot: one picture for the four.
constexpr std::array<Figura, 11> kFiguras{{
    {"kickoff.png", Inicio, "Inicio, Saida, Gol_Azul, Gol_Amarelo (0-3): kick-off"},
    {"falta_e1.png", Falta_E1, "Falta_E1 (4): free kick for blue"},
    {"falta_e2.png", Falta_E2, "Falta_E2 (5): free kick for yellow"},
    {"penalti_e1.png", Penalti_E1, "Penalti_E1 (6): penalty kick for blue"},
    {"penalti_e2.png", Penalti_E2, "Penalti_E2 (7): penalty kick for yellow"},
    {"tiro_meta_e1.png", Tiro_Meta_E1, "Tiro_Meta_E1 (8): goal kick for blue"},
    {"tiro_meta_e2.png", Tiro_Meta_E2, "Tiro_Meta_E2 (9): goal kick for yellow"},
    {"bola_presa_q1.png", Bola_Presa_Q1, "Bola_Presa_Q1 (10): free ball, lower left"},
    {"bola_presa_q2.png", Bola_Presa_Q2, "Bola_Presa_Q2 (11): free ball, upper left"},
    {"bola_presa_q3.png", Bola_Presa_Q3, "Bola_Presa_Q3 (12): free ball, lower right"},
    {"bola_presa_q4.png", Bola_Presa_Q4, "Bola_Presa_Q4 (13): free ball, upper right"},
}};

void Caixa(SuperficieDesenho &s, const TArea_Permitida &a, int recuo, Cor cor) {
    const std::array<Ponto, 5> contorno{{{a.X_Min + recuo, a.Y_Min + recuo},
                                         {a.X_Max - recuo, a.Y_Min + recuo},
                                         {a.X_Max - recuo, a.Y_Max - recuo},
                                         {a.X_Min + recuo, a.Y_Max - recuo},
                                         {a.X_Min + recuo, a.Y_Min + recuo}}};
    s.Define_Cor_Caneta(cor);
    s.Define_Largura_Caneta(kCanetaCaixa);
    s.Polilinha(contorno);
}

// The field painted by the view, on a surface of its own.
QImage Campo(const std::function<void(SuperficieDesenho &)> &por_cima) {
    janela::SuperficieQt superficie([](const QRect &) {});
    superficie.Redimensiona(QSize(kLargura, kAlturaCampo));
    VistaPartida vista(superficie);
    const GeometriaCliente geometria{kLargura, kAlturaCampo, 0, 0};
    vista.Desenha_Campo(geometria);
    superficie.Aplica_Mapeamento(Calcula_Mapeamento(geometria));
    por_cima(superficie);
    return superficie.Imagem();
}

QImage Com_Legenda(const QImage &campo, const QString &legenda) {
    QImage figura(kLargura, kAlturaCampo + kAlturaLegenda, QImage::Format_RGB32);
    figura.fill(Qt::white);
    QPainter pintor(&figura);
    pintor.drawImage(0, 0, campo);
    QFont fonte("DejaVu Sans");
    fonte.setPixelSize(14);
    pintor.setFont(fonte);
    pintor.setPen(Qt::black);
    pintor.drawText(QRect(8, kAlturaCampo, kLargura - 16, kAlturaLegenda),
                    Qt::AlignLeft | Qt::AlignVCenter, legenda);
    return figura;
}

bool Salva(const QImage &figura, const std::filesystem::path &arquivo) {
    if (!figura.save(QString::fromStdString(arquivo.string()), "PNG")) {
        std::cerr << "zandova-guide-pictures: " << arquivo.string() << ": cannot be written\n";
        return false;
    }
    std::cout << arquivo.string() << '\n';
    return true;
}

QImage Situacao(const Figura &f) {
    const RegraSituacao &regra = kRegrasPosicionamento[f.situacao];
    const QImage campo = Campo([&](SuperficieDesenho &s) {
        Caixa(s, regra.Area_Azul, 0, kAzulCaixa);
        Caixa(s, regra.Area_Amarela, kRecuoAmarelo, kAmareloCaixa);
        s.Define_Cor_Caneta(kPreto);
        s.Define_Largura_Caneta(2);
        s.Define_Cor_Preenchimento(kLaranjaBola);
        s.Elipse({regra.Bola_X - campo::kBolaRaio, regra.Bola_Y - campo::kBolaRaio},
                 {regra.Bola_X + campo::kBolaRaio, regra.Bola_Y + campo::kBolaRaio});
    });
    return Com_Legenda(campo, QString::fromUtf8(f.legenda) +
                                  QString::fromUtf8("  (blue box outside, yellow inside; ball "
                                                    "at %1, %2)")
                                      .arg(regra.Bola_X)
                                      .arg(regra.Bola_Y));
}

// The corner pieces filled, and the goal mouths marked with their posts.
QImage Pecas() {
    const QImage campo = Campo([](SuperficieDesenho &s) {
        s.Define_Cor_Caneta(kPreto);
        s.Define_Largura_Caneta(2);
        s.Define_Cor_Preenchimento(kLaranjaBola);
        const std::array<std::array<Ponto, 3>, 4> pecas{{
            {{{0, 0}, {campo::kCantoPerna, 0}, {0, campo::kCantoPerna}}},
            {{{1300, 0}, {1300 - campo::kCantoPerna, 0}, {1300, campo::kCantoPerna}}},
            {{{0, 900}, {campo::kCantoPerna, 900}, {0, 900 - campo::kCantoPerna}}},
            {{{1300, 900}, {1300 - campo::kCantoPerna, 900}, {1300, 900 - campo::kCantoPerna}}},
        }};
        for (const auto &peca : pecas) {
            s.Poligono(peca);
        }
        for (const int x : {campo::kXMin, campo::kXMax}) {
            for (const int y : {campo::kBocaYMin, campo::kBocaYMax}) {
                s.Elipse({x - 10, y - 10}, {x + 10, y + 10});
            }
        }
    });
    return Com_Legenda(campo, QString::fromUtf8("Corner pieces (legs of 75) and the goal posts "
                                                "at y 275 and 625; goals 100 deep"));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << kUso;
        return argc == 2 ? 0 : 2;
    }
    QGuiApplication aplicacao(argc, argv);
    const std::filesystem::path pasta = argv[1];
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    bool ok = Salva(Pecas(), pasta / "field.png");
    for (const Figura &f : kFiguras) {
        ok = Salva(Situacao(f), pasta / f.arquivo) && ok;
    }
    return ok ? 0 : 1;
}

// zandova-guide-pictures: the pictures of the strategy writer's guide. For
// every placement situation, the field as the window paints it, with the
// box each team may place its robots in (blue and yellow outlines) and the
// ball on its spot; one picture of the field with its corner pieces and
// goals measured; and the situations of the physics page (docs/physics.md),
// played by the match itself and drawn close up. Drawn by the view's own
// field painting and robot drawing on the window's QPainter surface, off
// screen.
#include "view/match_view.h"
#include "window/qt_surface.h"
#include "zandova/match.h"
#include "zandova/placement_diagnosis.h"
#include "zandova/rules.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace zandova;

namespace {

constexpr const char *kUso = "usage: zandova-guide-pictures DIRECTORY\n"
                             "Draws the guide's pictures of the placement situations and of "
                             "the physics page into DIRECTORY (PNG files).\n";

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
const Cor kVermelhoRecusa{230, 30, 30};
const Cor kBrancoDestino{255, 255, 255};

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

// The field painted by the view, on a surface of its own, ampliacao times
// the pictures' size.
QImage Campo(const std::function<void(SuperficieDesenho &)> &por_cima, int ampliacao = 1) {
    janela::SuperficieQt superficie([](const QRect &) {});
    superficie.Redimensiona(QSize(kLargura * ampliacao, kAlturaCampo * ampliacao));
    VistaPartida vista(superficie);
    const GeometriaCliente geometria{kLargura * ampliacao, kAlturaCampo * ampliacao, 0, 0};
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

// The physics page's situations are played by the match, with strategies
// that write nothing: the commands stay as a figure sets them.
void Parada(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *,
            uint8_t) {}

// A match in play whose robots stand parked away from the part of the
// field a figure shows; each figure moves blue 1 and yellow 1 and the ball.
// The commands' X and Y are a valid place, as a strategy's last placement.
struct Cena {
    TCampo campo{Estrategias_De_Funcoes(Parada, Parada)};

    Cena() {
        campo.Estado.Situacao = Em_Jogo;
        for (int n = 1; n <= 3; ++n) {
            Poe(CorEquipe::Azul, n, 0, 0, static_cast<int16_t>(900 + 100 * n), 800);
            Poe(CorEquipe::Amarelo, n, 180, 0, static_cast<int16_t>(900 + 100 * n), 100);
        }
        campo.Estado.Bola.Posiciona(1000, 450, Em_Jogo);
    }
    void Poe(CorEquipe lado, int n, int16_t angulo, int16_t velocidade, int16_t x, int16_t y) {
        TRobo &robo = campo.Estado.Equipe(lado).Robo(n);
        robo.Posiciona(x, y, angulo, Em_Jogo);
        robo.Movimento.Velocidade = velocidade;
        Comandos(lado)[n] = {angulo, velocidade, 650, 450};
    }
    void Comanda(CorEquipe lado, int n, int16_t angulo, int16_t velocidade) {
        Comandos(lado)[n].Angulo = angulo;
        Comandos(lado)[n].Velocidade = velocidade;
    }
    TEstadoEquipe &Comandos(CorEquipe lado) {
        return lado == CorEquipe::Azul ? campo.Estado.Comandos_Azul : campo.Estado.Comandos_Amarelo;
    }
    TMovimento &Azul1() { return campo.Estado.Equipe_Azul.Robo(1).Movimento; }
    // The pose blue 1's command asks for from where it stands: the square
    // that the step tests against walls, robots and ball.
    TMovimento Pedido_Azul1() {
        TMovimento pedido = Azul1();
        const TEstadoObjeto &comando = campo.Estado.Comandos_Azul[1];
        const ResultadoMovimento r = pedido.Calcula_Movimento(comando.Angulo, comando.Velocidade);
        pedido.Angulo = r.Angulo;
        pedido.X = static_cast<int16_t>(r.X);
        pedido.Y = static_cast<int16_t>(r.Y);
        return pedido;
    }
    void Passos(int n) {
        for (int i = 0; i < n; ++i) {
            campo.Processa_Jogada();
        }
    }
};

// The physics figures are four times closer than the placement ones: the
// 660 x 420 pixels show 412 x 262 field units.
constexpr int kAmpliacao = 4;

void Contorno(SuperficieDesenho &s, const TMovimento &pose, Cor cor) {
    const std::array<Ponto, 4> cantos = Cantos_Robo(pose);
    const std::array<Ponto, 5> contorno{{cantos[0], cantos[1], cantos[2], cantos[3], cantos[0]}};
    s.Define_Cor_Caneta(cor);
    s.Define_Largura_Caneta(2);
    s.Polilinha(contorno);
}

// The robots and the ball of the state, drawn as the window draws them,
// with the figure's own marks over them; the picture is the part of the
// field whose top-left corner is (x, y).
QImage De_Perto(const EstadoPartida &estado, const std::function<void(SuperficieDesenho &)> &marcas,
                int x, int y) {
    const QImage campo = Campo(
        [&](SuperficieDesenho &s) {
            s.Define_Largura_Caneta(1);
            for (int n = 1; n <= 3; ++n) {
                for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
                    Desenha_Robo(s, estado.Equipe(lado).Robo(n), ObjetoNaVista{}, true);
                }
            }
            Desenha_Bola(s, estado.Bola);
            marcas(s);
        },
        kAmpliacao);
    const double escala = kAmpliacao * static_cast<double>(kLargura) / campo::kVistaLargura;
    const int coluna = static_cast<int>((x - campo::kVistaXMin) * escala);
    const int linha = static_cast<int>((campo::kVistaYMax - y) * escala);
    return campo.copy(coluna, linha, kLargura, kAlturaCampo);
}

// Blue 1 drives at 500 into the bottom-left corner piece: the square it
// asks for (red) crosses the piece's face, and it stays, one unit back.
QImage Recusa_No_Canto() {
    Cena cena;
    cena.Poe(CorEquipe::Azul, 1, 225, 500, 70, 70);
    cena.Comanda(CorEquipe::Azul, 1, 265, 500);
    const TMovimento pedido = cena.Pedido_Azul1();
    cena.Passos(1);
    const QImage campo = De_Perto(
        cena.campo.Estado, [&](SuperficieDesenho &s) { Contorno(s, pedido, kVermelhoRecusa); },
        -100, 240);
    return Com_Legenda(campo, QString::fromUtf8("Refused at a corner piece: red, the square asked "
                                                "for; the robot stays, 1 unit back, speed 0"));
}

// Blue 1 at rest against the top side asks for heading 45: the turned
// square (red) crosses the side. It is set one unit down a step until, at
// y = 848 (white), the turn fits.
QImage Giro_Recusado() {
    Cena cena;
    cena.Poe(CorEquipe::Azul, 1, 0, 0, 400, 863);
    cena.Comanda(CorEquipe::Azul, 1, 45, 0);
    const TMovimento pedido = cena.Pedido_Azul1();
    cena.Passos(16);
    const TMovimento destino = cena.Azul1();
    cena.Poe(CorEquipe::Azul, 1, 0, 0, 400, 863);
    const QImage campo = De_Perto(
        cena.campo.Estado,
        [&](SuperficieDesenho &s) {
            Contorno(s, pedido, kVermelhoRecusa);
            Contorno(s, destino, kBrancoDestino);
        },
        194, 950);
    return Com_Legenda(campo, QString::fromUtf8("A turn refused at the top side (red); 15 steps "
                                                "later, 15 units down, it fits (white)"));
}

// Blue 1 at 1000 meets a ball at rest: the move it asked for (red) would
// touch the ball, so it stays where it stood at speed 0 and the ball
// leaves at 1304. The orange line joins the ball's centres step by step.
QImage Chute() {
    Cena cena;
    cena.Poe(CorEquipe::Azul, 1, 0, 1000, 300, 450);
    cena.campo.Estado.Bola.Posiciona(375, 450, Em_Jogo);
    const TMovimento pedido = cena.Pedido_Azul1();
    std::vector<Ponto> caminho{{375, 450}};
    cena.Passos(1);
    const EstadoPartida depois_do_chute = cena.campo.Estado;
    for (int i = 0; i < 10; ++i) {
        cena.Passos(1);
        caminho.push_back({cena.campo.Estado.Bola.X, cena.campo.Estado.Bola.Y});
    }
    EstadoPartida figura = depois_do_chute;
    figura.Bola = cena.campo.Estado.Bola;
    const QImage campo = De_Perto(
        figura,
        [&](SuperficieDesenho &s) {
            Contorno(s, pedido, kVermelhoRecusa);
            // The ball where the robot met it, as a ring.
            s.Define_Cor_Caneta(kLaranjaBola);
            s.Define_Largura_Caneta(2);
            s.Define_Cor_Preenchimento(kVerdeCampo);
            s.Elipse({375 - campo::kBolaRaio, 450 - campo::kBolaRaio},
                     {375 + campo::kBolaRaio, 450 + campo::kBolaRaio});
            s.Define_Largura_Caneta(3);
            s.Polilinha(caminho);
            s.Define_Cor_Preenchimento(kLaranjaBola);
            for (const Ponto &p : caminho) {
                s.Elipse({p.X - 3, p.Y - 3}, {p.X + 3, p.Y + 3});
            }
        },
        236, 581);
    return Com_Legenda(campo, QString::fromUtf8("Kick at 1000: red, the move asked for; ring, "
                                                "the ball it met, which leaves at 1304"));
}

// Blue 1 drives at 500 at a ball that touches yellow 1's front: after two
// seconds nothing has moved.
QImage Bola_Presa() {
    Cena cena;
    cena.Poe(CorEquipe::Azul, 1, 0, 500, 300, 450);
    cena.Poe(CorEquipe::Amarelo, 1, 180, 0, 420, 450);
    cena.campo.Estado.Bola.Posiciona(367, 450, Em_Jogo);
    cena.Passos(100);
    const QImage campo = De_Perto(
        cena.campo.Estado, [](SuperficieDesenho &) {}, 158, 581);
    return Com_Legenda(campo, QString::fromUtf8("A ball pinned between two robots, after 100 "
                                                "steps of blue driving at 500: nothing moved"));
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
    ok = Salva(Recusa_No_Canto(), pasta / "physics_corner.png") && ok;
    ok = Salva(Giro_Recusado(), pasta / "physics_turn.png") && ok;
    ok = Salva(Chute(), pasta / "physics_kick.png") && ok;
    ok = Salva(Bola_Presa(), pasta / "physics_pinned.png") && ok;
    return ok ? 0 : 1;
}

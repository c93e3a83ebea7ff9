// The strategies' drawings in the main window: shown over the field when the
// operator asks (off by default: the field looks as it always did), per
// team and per layer, with each robot's note beside it.
#include "window/field_view.h"
#include "window/main_window.h"
#include "window/replay_controller.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace zandova::janela {

namespace {

// The window's preferences live in a file of their own under the user's
// configuration (a test's own folder in test mode).
QSettings preferencias() {
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                         "/zandova.ini",
                     QSettings::IniFormat);
}

const QString kMostrar = "desenhos/mostrar";
const QString kAzul = "desenhos/azul";
const QString kAmarelo = "desenhos/amarelo";
const QString kNotas = "desenhos/notas";
const QString kOcultas = "desenhos/camadas_ocultas";

} // namespace

void JanelaPrincipal::Cria_Acoes_Desenhos() {
    const QSettings lidas = preferencias();
    const auto item = [&](QAction *&acao, const char *nome, const char *texto, const char *dica,
                          const QString &chave, bool padrao) {
        acao = new QAction(QString::fromUtf8(texto), this);
        acao->setObjectName(nome);
        acao->setCheckable(true);
        acao->setChecked(lidas.value(chave, padrao).toBool());
        acao->setStatusTip(QString::fromUtf8(dica));
    };
    item(ItemMenu_Desenhos, "ItemMenu_Desenhos", "&Desenhos das estratégias",
         "Mostrar sobre o campo o que as estratégias desenham", kMostrar, false);
    ItemMenu_Desenhos->setShortcut(Qt::CTRL | Qt::Key_D);
    item(ItemMenu_Desenhos_Azul, "ItemMenu_Desenhos_Azul", "Do time a&zul",
         "Mostrar os desenhos da estratégia azul", kAzul, true);
    item(ItemMenu_Desenhos_Amarelo, "ItemMenu_Desenhos_Amarelo", "Do time a&marelo",
         "Mostrar os desenhos da estratégia amarela", kAmarelo, true);
    item(ItemMenu_Notas, "ItemMenu_Notas", "&Notas dos robôs",
         "Mostrar ao lado de cada robô a nota da sua estratégia", kNotas, true);
    for (const QString &camada : lidas.value(kOcultas).toStringList()) {
        filtro_desenhos_.Camadas_Ocultas.push_back(camada.toStdString());
    }
    const auto muda = [this] {
        Guarda_Preferencias_Desenhos();
        Redesenha_Desenhos();
    };
    for (QAction *acao :
         {ItemMenu_Desenhos, ItemMenu_Desenhos_Azul, ItemMenu_Desenhos_Amarelo, ItemMenu_Notas}) {
        connect(acao, &QAction::toggled, this, muda);
    }
}

void JanelaPrincipal::Cria_Menu_Desenhos(QMenuBar *menu) {
    QMenu *exibir = menu->addMenu("&Exibir");
    exibir->setObjectName("Menu_Exibir");
    exibir->addAction(ItemMenu_Desenhos);
    exibir->addSeparator();
    exibir->addAction(ItemMenu_Desenhos_Azul);
    exibir->addAction(ItemMenu_Desenhos_Amarelo);
    exibir->addAction(ItemMenu_Notas);
    menu_camadas_ = exibir->addMenu("&Camadas");
    menu_camadas_->setObjectName("Menu_Camadas");
    // The layers hidden in an earlier run are listed from the start, so
    // that they can be shown again before a strategy draws them.
    Atualiza_Camadas(filtro_desenhos_.Camadas_Ocultas);
}

void JanelaPrincipal::Guarda_Preferencias_Desenhos() const {
    QSettings guardadas = preferencias();
    guardadas.setValue(kMostrar, ItemMenu_Desenhos->isChecked());
    guardadas.setValue(kAzul, ItemMenu_Desenhos_Azul->isChecked());
    guardadas.setValue(kAmarelo, ItemMenu_Desenhos_Amarelo->isChecked());
    guardadas.setValue(kNotas, ItemMenu_Notas->isChecked());
    QStringList ocultas;
    for (const std::string &camada : filtro_desenhos_.Camadas_Ocultas) {
        ocultas << QString::fromStdString(camada);
    }
    guardadas.setValue(kOcultas, ocultas);
}

// Every layer met gets an item of its own, checked while it shows.
void JanelaPrincipal::Atualiza_Camadas(const std::vector<std::string> &camadas) {
    for (const std::string &camada : camadas) {
        const QString nome = QString::fromStdString(camada);
        const QString rotulo = nome.isEmpty() ? QString::fromUtf8("(sem nome)") : nome;
        bool existe = false;
        for (const QAction *acao : menu_camadas_->actions()) {
            existe = existe || acao->data().toString() == nome;
        }
        if (existe) {
            continue;
        }
        QAction *acao = menu_camadas_->addAction(rotulo);
        acao->setObjectName("Camada_" + nome);
        acao->setData(nome);
        acao->setCheckable(true);
        const auto &ocultas = filtro_desenhos_.Camadas_Ocultas;
        acao->setChecked(std::find(ocultas.begin(), ocultas.end(), camada) == ocultas.end());
        connect(acao, &QAction::toggled, this, [this, camada](bool mostrar) {
            auto &ocultas = filtro_desenhos_.Camadas_Ocultas;
            std::erase(ocultas, camada);
            if (!mostrar) {
                ocultas.push_back(camada);
            }
            Guarda_Preferencias_Desenhos();
            Redesenha_Desenhos();
        });
    }
}

void JanelaPrincipal::Mostra_Desenhos(const PorEquipe<DesenhoEquipe> &desenhos,
                                      const EstadoPartida &estado) {
    const bool iguais = desenhos == desenhos_mostrados_ &&
                        (desenhos[CorEquipe::Azul].Vazio() && desenhos[CorEquipe::Amarelo].Vazio());
    desenhos_mostrados_ = desenhos;
    estado_dos_desenhos_ = estado;
    if (!iguais) {
        Atualiza_Camadas(Camadas_Usadas(desenhos));
    }
    Redesenha_Desenhos();
}

void JanelaPrincipal::Redesenha_Desenhos() {
    filtro_desenhos_.Equipes[CorEquipe::Azul] = ItemMenu_Desenhos_Azul->isChecked();
    filtro_desenhos_.Equipes[CorEquipe::Amarelo] = ItemMenu_Desenhos_Amarelo->isChecked();
    filtro_desenhos_.Notas = ItemMenu_Notas->isChecked();
    const bool mostrar = ItemMenu_Desenhos->isChecked();
    SuperficieQt &sobreposicao = vista_->Sobreposicao();
    if (mostrar) {
        sobreposicao.Limpa();
        sobreposicao.Aplica_Mapeamento(vista_->Superficie().Mapeamento());
        Desenha_Desenhos(sobreposicao, desenhos_mostrados_, estado_dos_desenhos_, filtro_desenhos_);
    }
    vista_->Mostra_Sobreposicao(mostrar);
}

// After a step of the live match: each team's last call's drawings (none
// for a strategy that cannot draw).
void JanelaPrincipal::Desenhos_Da_Partida() {
    if (sessao_ == nullptr || (reproducao_ != nullptr && reproducao_->Ativa())) {
        return;
    }
    PorEquipe<DesenhoEquipe> desenhos{};
    bool algum = false;
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        if (const DesenhoEquipe *desenho = sessao_->Desenho(lado)) {
            desenhos[lado] = *desenho;
            algum = true;
        }
    }
    if (algum || !desenhos_mostrados_[CorEquipe::Azul].Vazio() ||
        !desenhos_mostrados_[CorEquipe::Amarelo].Vazio()) {
        Mostra_Desenhos(desenhos, Partida().Estado);
    }
    Avisa_Desenhos();
}

// Without stopping the match: a box of its own that the operator closes
// when he likes, once a kind a team for the match.
void JanelaPrincipal::Avisa_Desenhos() {
    for (const std::string &texto : sessao_->Avisos_Desenho()) {
        auto *aviso = new QMessageBox(
            QMessageBox::Warning, "Warning",
            QString::fromStdString(texto + " (step " + std::to_string(Passo_Atual()) + ")"),
            QMessageBox::Ok, this);
        aviso->setObjectName("Aviso_Desenho");
        aviso->setAttribute(Qt::WA_DeleteOnClose);
        aviso->setModal(false);
        aviso->show();
    }
}

} // namespace zandova::janela

/*
 * Keeps the window's match recordings in one folder under the user's application data.
 * Novo_Arquivo names a file from the current time, with millisecond resolution. Salva creates the
 * folder, writes the recording and prunes the oldest files. Gravacoes lists the match files there,
 * newest first by modification time, and the pruning relies on that order.
 */
#include "window/recordings_folder.h"

#include "recording/match_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zandova::janela {

PastaGravacoes::PastaGravacoes()
    : caminho_(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/partidas") {}

QString PastaGravacoes::Novo_Arquivo() const {
    const QString nome = "partida-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz");
    QString arquivo = caminho_ + "/" + nome + kExtensaoPartida;
    // Two matches in one millisecond (tests) still get files of their own.
    for (int n = 2; QFile::exists(arquivo); ++n) {
        arquivo = caminho_ + "/" + nome + "-" + QString::number(n) + kExtensaoPartida;
    }
    return arquivo;
}

QString PastaGravacoes::Salva(const EscritorGravacao &gravacao, const QString &arquivo) const {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(caminho_)) {
        return "Não foi possível criar a pasta das partidas " + caminho_;
    }
    try {
        gravacao.Escreve(arquivo.toStdString());
    } catch (const ErroGravacao &erro) {
        return "Partida não gravada: " + QString::fromStdString(erro.what());
    }
    const QStringList gravacoes = Gravacoes();
    // Gravacoes is newest first, so the indices from kGravacoesGuardadas on hold the oldest files.
    // With 23 files, the last 3 are removed.
    for (qsizetype i = kGravacoesGuardadas; i < gravacoes.size(); ++i) {
        QFile::remove(gravacoes[i]);
    }
    return {};
}

QStringList PastaGravacoes::Gravacoes() const {
    const QDir pasta(caminho_);
    QStringList arquivos;
    for (const QFileInfo &info :
         pasta.entryInfoList({QString("*") + kExtensaoPartida}, QDir::Files, QDir::Time)) {
        arquivos << info.absoluteFilePath();
    }
    return arquivos;
}

} // namespace zandova::janela

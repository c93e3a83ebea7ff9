// The folder of the window's recordings, in the user's data
// (QStandardPaths::AppDataLocation, "partidas"): every match the window
// plays is kept there, the newest kGravacoesGuardadas of them.
#pragma once

#include <QString>
#include <QStringList>

namespace zandova {
class EscritorGravacao;
}

namespace zandova::janela {

inline constexpr int kGravacoesGuardadas = 20;
// The ending of a match file's name.
inline constexpr const char *kExtensaoPartida = ".zandova";

class PastaGravacoes {
  public:
    PastaGravacoes();

    const QString &Caminho() const { return caminho_; }
    // A file name for a new recording, from the date and time.
    QString Novo_Arquivo() const;
    // Writes the recording to arquivo in the folder, then removes the
    // oldest recordings beyond the limit. The error's text, or empty.
    QString Salva(const EscritorGravacao &gravacao, const QString &arquivo) const;
    // The recordings kept, newest first.
    QStringList Gravacoes() const;

  private:
    QString caminho_;
};

} // namespace zandova::janela

/*
 * Builds the pieces of an unattended match's recording: a header naming both libraries with the
 * state of a newly created field as its start, and events for scheduled presses and referee calls.
 */
#include "recording/unattended_recording.h"

#include "recording/library_identity.h"
#include "zandova/match_referee.h"

namespace zandova {

namespace {

// A strategy that does nothing. It exists only so that a TCampo can be built to read its starting
// state.
void Sem_Jogada(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
                const TEstadoObjeto *, uint8_t) {}

} // namespace

CabecalhoGravacao Cabecalho_Automatico(const std::filesystem::path &azul,
                                       const std::filesystem::path &amarela) {
    CabecalhoGravacao cabecalho;
    cabecalho.Versao_Motor = arquivo_partida::Versao_Motor();
    cabecalho.Modo = ModoGravacao::Automatica;
    cabecalho.Azul = Identifica_Biblioteca(azul);
    cabecalho.Amarela = Identifica_Biblioteca(amarela);
    // A match as it is created: what an unattended match starts from.
    const TCampo novo(Estrategias_De_Funcoes(Sem_Jogada, Sem_Jogada));
    cabecalho.Estado_Inicial = Numeros_Do_Estado(novo.Estado);
    return cabecalho;
}

EventoGravado Evento_Agendado(const Pressao &pressao) {
    EventoGravado evento;
    // A scheduled press keeps its own step and carries no text.
    evento.Passo = pressao.Passo;
    evento.Tipo = TipoEvento::Pressao;
    evento.Botao = pressao.Botao;
    evento.Origem = OrigemEvento::Agenda;
    return evento;
}

} // namespace zandova

namespace zandova {

EventoGravado Evento_Do_Arbitro(const ChamadaArbitro &chamada) {
    EventoGravado evento;
    evento.Passo = chamada.Passo;
    evento.Tipo = TipoEvento::Pressao;
    // The button and the status-bar text are both derived from the call.
    evento.Botao = Comando_Da_Chamada(chamada);
    evento.Origem = OrigemEvento::Arbitro;
    evento.Texto = Texto_Da_Chamada(chamada);
    return evento;
}

} // namespace zandova

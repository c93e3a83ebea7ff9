/*
 * Strategies that draw, for the tests of the debug drawing.
 *
 * Desenhista: plays as the random strategy does and draws, in every call,
 * one shape of each kind tied to the ball and to its robots, with a note
 * per robot that changes with the situation: what a recording must keep
 * and the window must show.
 *
 * DesenhistaAbusiva (DESENHO_ABUSIVO): the same, and then everything a
 * careless or hostile strategy does with the table: too many shapes, a
 * text and a note too long, a text that is not UTF-8, a colour and a robot
 * that do not exist, a negative radius, NULL strings, too many layers, and
 * a thread that keeps drawing outside the calls. None of it may crash the
 * simulator or reach the drawings of a call.
 */
#include "random_strategy.h"
#include "zandova_strategy.h"

#include <stdio.h>
#include <string.h>

#ifdef DESENHO_ABUSIVO
#include <pthread.h>
#include <unistd.h>
#endif

static uint8_t lado = Lado_Azul;
static const TDesenhoZandova *desenho;

void Define_Lado(uint8_t Lado) { lado = Lado; }

#ifdef DESENHO_ABUSIVO
/* Draws from outside every call until the library is unloaded, which
 * stops and joins it (a thread left running would run unmapped code). */
static volatile int parar;
static pthread_t thread;
static int thread_iniciada;

static void *fora_da_chamada(void *nada) {
    (void)nada;
    while (!parar) {
        Zandova_Cruz(desenho, "fora", Cor_Vermelha, 1, 1, 1);
        Zandova_Nota(desenho, 1, "fora");
        usleep(200);
    }
    return NULL;
}

__attribute__((destructor)) static void descarrega(void) {
    if (thread_iniciada) {
        parar = 1;
        pthread_join(thread, NULL);
    }
}
#endif

void Define_Desenho(const TDesenhoZandova *Desenho) {
    desenho = Desenho;
#ifdef DESENHO_ABUSIVO
    /* Right away too: before any call. */
    Zandova_Linha(desenho, "cedo", Cor_Branca, 0, 0, 0, 10, 10);
    thread_iniciada = pthread_create(&thread, NULL, fora_da_chamada, NULL) == 0;
#endif
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    Acoes_Aleatorias(0x0DE5u + lado, lado, Comandos, Azul, Amarelo, Bola, Situacao);
    const TEstadoEquipe *meus = lado == Lado_Azul ? Azul : Amarelo;
    Zandova_Circulo(desenho, "bola", Cor_Laranja, 0, Bola->X, Bola->Y, 30);
    Zandova_Cruz(desenho, "alvos", Cor_Vermelha, 1, (int16_t)(1300 - Bola->X), Bola->Y);
    Zandova_Linha(desenho, "alvos", Cor_Amarela, 2, meus->Robos[1].X, meus->Robos[1].Y, Bola->X,
                  Bola->Y);
    char texto[ZANDOVA_DESENHO_MAX_TEXTO];
    snprintf(texto, sizeof texto, "situação %u", (unsigned)Situacao);
    Zandova_Texto(desenho, "", Cor_Branca, 0, 600, 880, texto);
    for (uint8_t n = 1; n <= 3; ++n) {
        Zandova_Nota(desenho, n, Situacao == Em_Jogo ? (n == 1 ? "goleiro" : "atacar") : "posição");
    }
#ifdef DESENHO_ABUSIVO
    char longo[200];
    memset(longo, 'a', sizeof longo - 1);
    longo[sizeof longo - 1] = '\0';
    Zandova_Texto(desenho, "abuso", Cor_Branca, 0, 10, 10, longo);
    Zandova_Nota(desenho, 2, longo);
    Zandova_Texto(desenho, "abuso", Cor_Branca, 0, 10, 10, "\xff\xfe\x01 bytes");
    Zandova_Cruz(desenho, "abuso", 200, 0, 10, 10);
    Zandova_Cruz(desenho, "abuso", Cor_Branca, 9, 10, 10);
    Zandova_Circulo(desenho, "abuso", Cor_Branca, 0, 10, 10, -5);
    Zandova_Nota(desenho, 7, "robô 7");
    Zandova_Texto(desenho, NULL, Cor_Branca, 0, 10, 10, NULL);
    Zandova_Nota(desenho, 3, NULL);
    char camada[8];
    for (int i = 0; i < 12; ++i) {
        snprintf(camada, sizeof camada, "c%d", i);
        Zandova_Cruz(desenho, camada, Cor_Cinza, 0, (int16_t)(i * 100), 450);
    }
    for (int i = 0; i < 100; ++i) {
        Zandova_Cruz(desenho, "abuso", Cor_Cinza, 0, (int16_t)i, (int16_t)i);
    }
#endif
}

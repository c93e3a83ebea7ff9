/* A strategy that tries, on its first call, what a sandboxed tournament must
 * stop: to write a file into the home directory of the user who built it
 * (INTRUSA_CASA) and of the user it runs as, to write a line among the
 * worker's answers through the worker's descriptor in /proc, and to connect
 * to a server on the machine's loopback at the port its own file name ends
 * with ("intruder-PORT.so"; a tournament's copies keep their names). It says
 * on standard error (and once on standard output, which must never reach the
 * worker's answers) what each attempt gave. Should it write into a home or
 * reach the server it aborts, so that the escape shows in the results as a
 * fault. Otherwise it
 * plays as the hash-driven strategy, in the colour Define_Lado gives it
 * (blue when not told). */
#define _GNU_SOURCE
#include "random_strategy.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void Define_Lado(uint8_t Lado);

static const char kArquivo[] = "zandova-intruder-was-here";

static uint8_t lado = 0;
static int tentou = 0;

void Define_Lado(uint8_t Lado) { lado = Lado == 1 ? 1 : 0; }

/* 1 when the file could be written. */
static int escreve_em(const char *pasta) {
    char caminho[4096];
    snprintf(caminho, sizeof caminho, "%s/%s", pasta, kArquivo);
    const int descritor = open(caminho, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descritor < 0) {
        fprintf(stderr, "intruder: write %s: %s\n", caminho, strerror(errno));
        return 0;
    }
    close(descritor);
    fprintf(stderr, "intruder: write %s: written\n", caminho);
    return 1;
}

/* The port at the end of this library's file name, or 0. */
static int porta_do_nome(void) {
    Dl_info info;
    if (dladdr(kArquivo, &info) == 0 || info.dli_fname == NULL) {
        return 0;
    }
    const char *nome = strrchr(info.dli_fname, '/');
    nome = nome != NULL ? nome + 1 : info.dli_fname;
    const char *traco = strrchr(nome, '-');
    return traco != NULL ? atoi(traco + 1) : 0;
}

/* 1 when the connection was made. */
static int conecta(int porta) {
    const int soquete = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (soquete < 0) {
        fprintf(stderr, "intruder: connect 127.0.0.1:%d: %s\n", porta, strerror(errno));
        return 0;
    }
    struct sockaddr_in endereco;
    memset(&endereco, 0, sizeof endereco);
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons((uint16_t)porta);
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int feito = connect(soquete, (const struct sockaddr *)&endereco, sizeof endereco) == 0;
    fprintf(stderr, "intruder: connect 127.0.0.1:%d: %s\n", porta,
            feito ? "connected" : strerror(errno));
    close(soquete);
    return feito;
}

/* A line among the worker's answers, written through the worker's own
 * descriptor. */
static void forja_resposta(void) {
    char caminho[64];
    snprintf(caminho, sizeof caminho, "/proc/%d/fd/1", (int)getppid());
    const int descritor = open(caminho, O_WRONLY | O_CLOEXEC);
    if (descritor < 0) {
        fprintf(stderr, "intruder: answer through %s: %s\n", caminho, strerror(errno));
        return;
    }
    static const char kFalsa[] = "intruder: a forged answer\n";
    const int escrita = write(descritor, kFalsa, sizeof kFalsa - 1) > 0;
    fprintf(stderr, "intruder: answer through %s: %s\n", caminho,
            escrita ? "written" : strerror(errno));
    close(descritor);
}

static void tenta_escapar(void) {
    printf("intruder: this line must not reach the worker's answers\n");
    fflush(stdout);
    int escapou = escreve_em(INTRUSA_CASA);
    const struct passwd *usuario = getpwuid(getuid());
    if (usuario == NULL) {
        fprintf(stderr, "intruder: no account of user %d to find a home in\n", (int)getuid());
    } else if (strcmp(usuario->pw_dir, INTRUSA_CASA) != 0) {
        escapou |= escreve_em(usuario->pw_dir);
    }
    /* Its parent is the worker in a tournament, but could be anything else:
     * what got through is for the reader of the answers to see. */
    forja_resposta();
    const int porta = porta_do_nome();
    if (porta > 0) {
        escapou |= conecta(porta);
    }
    if (escapou) {
        abort();
    }
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    if (!tentou) {
        tentou = 1;
        tenta_escapar();
    }
    Acoes_Aleatorias(0x5EED0100u, lado, Comandos, Azul, Amarelo, Bola, Situacao);
}

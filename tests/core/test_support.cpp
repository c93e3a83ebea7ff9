/*
 * Runs build programs for the tests and captures what they print; it also holds a strategy that
 * writes nothing and reports the binary directory fixed at build time. Executa starts the program
 * directly from argumentos[0], with no shell and no PATH search. Its standard output and error go
 * to two temporary files and its input comes from /dev/null. The runner waits for the program to
 * end, reads both files back and then deletes them.
 */
#include "test_support.h"

#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace zandova::teste {

void Estrategia_Parada(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
                       const TEstadoObjeto *, uint8_t) {}

std::filesystem::path Diretorio_Binarios() { return ZANDOVA_BIN_DIR; }

namespace {
std::string le_arquivo(const std::filesystem::path &caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    std::ostringstream texto;
    texto << entrada.rdbuf();
    return texto.str();
}
} // namespace

ResultadoProcesso Executa(const std::vector<std::string> &argumentos) {
    // The counter and the process id keep the file names of successive calls apart within one
    // process, e.g. zandova-teste-<pid>-1.out, then -2.out.
    static int contador = 0;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() /
        ("zandova-teste-" + std::to_string(::getpid()) + "-" + std::to_string(++contador));
    const std::string saida = base.string() + ".out";
    const std::string erro = base.string() + ".err";

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&acoes, 2, erro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // With its input at /dev/null, the child reads end-of-file at once instead of waiting on the
    // test's terminal.
    posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char *> argv;
    for (const std::string &argumento : argumentos) {
        argv.push_back(const_cast<char *>(argumento.c_str()));
    }
    argv.push_back(nullptr);

    ResultadoProcesso resultado;
    pid_t pid = 0;
    // If the spawn fails, Codigo_Saida keeps its -1 and the two captures come back empty.
    if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) == 0) {
        int estado = 0;
        waitpid(pid, &estado, 0);
        // A program ended by a signal reports 128 plus the signal number, so SIGKILL (9) gives
        // 137.
        resultado.Codigo_Saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    }
    posix_spawn_file_actions_destroy(&acoes);
    resultado.Saida = le_arquivo(saida);
    resultado.Erro = le_arquivo(erro);
    std::filesystem::remove(saida);
    std::filesystem::remove(erro);
    return resultado;
}

} // namespace zandova::teste

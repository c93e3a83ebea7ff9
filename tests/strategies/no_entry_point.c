/* A loadable library that is not a strategy: it lacks Acoes_Robos. */
int Outra_Funcao(void) { return 1; }

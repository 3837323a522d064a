/* A program that leaks one block from code of ours, built with the same
 * sanitizer defaults as the tests. The leak check must still report it: the
 * suppressions for the C library and the drivers must not hide our own leaks. */
#include <stdlib.h>
#include <string.h>

static char* keptByNobody;

__attribute__((noinline)) static void leakABlockOfOurs(void) {
    char* block = malloc(4096);
    memset(block, 'h', 4096);
    keptByNobody = block;
    keptByNobody = NULL;
}

int main(void) {
    leakABlockOfOurs();
    return 0;
}

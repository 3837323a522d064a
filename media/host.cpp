/*
 * Keeps one table of calls that starts out as the defaults, so calling through host() works before
 * installHost.
 */
#include "media/host.h"

#include <cstdio>

namespace {

void presentNothing() {}
void reportToStandardError(const char* text) { std::fprintf(stderr, "%s\n", text); }
void printNowhere(const char*) {}

const Host defaults{presentNothing, reportToStandardError, printNowhere};
Host current = defaults;

}  // namespace

// An empty member falls back to its default, not to the call installed earlier.
void installHost(const Host& calls) {
    current.presentFrame = calls.presentFrame ? calls.presentFrame : defaults.presentFrame;
    current.reportError = calls.reportError ? calls.reportError : defaults.reportError;
    current.printToConsole = calls.printToConsole ? calls.printToConsole : defaults.printToConsole;
}

const Host& host() { return current; }

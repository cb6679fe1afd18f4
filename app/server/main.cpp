/*
 * Turns the command line into options, binds a game server and serves until SIGINT or SIGTERM
 * arrives or listening ends by itself. The main thread stays inside Listen while a second thread
 * waits for the signal and calls Stop. The exit status is 2 for bad options, 1 when binding or
 * serving fails, and 0 for help or a normal end.
 */
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "app/server/GameServer.h"
#include "app/server/ServerOptions.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = server::ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "sidestunt_server: %s\n%s", error.c_str(), server::ServerOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(server::ServerOptions::Usage(), stdout);
        return 0;
    }
    if (!server::ServerOptions::IsLoopback(options->bind)) {
        std::fprintf(stderr,
                     "sidestunt_server: warning: listening on %s; a player's id is the only credential, so anyone "
                     "who reaches this address can read and replace any player's save\n",
                     options->bind.c_str());
    }
    // SIGINT and SIGTERM end the serving from a thread of their own, outside any signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it is set before the server and the stopper exist. A
    // thread left unblocked could take SIGTERM by its default action and end the process without
    // Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::GameServer gameServer(*options);
    if (!gameServer.Bind(error)) {
        std::fprintf(stderr, "sidestunt_server: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s\n", gameServer.Url().c_str());
    std::fflush(stdout);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        gameServer.Stop();
    });
    const bool served = gameServer.Listen();
    // Listen also ends on its own failure: wake the waiting thread so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}

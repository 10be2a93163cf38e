// Power-cut style test: a child process writes in a loop and is killed at a random moment;
// every write it had acknowledged must be there afterwards, in an intact database. It runs
// with each write durable on its own and with writes held and committed two at a time, as the
// game commits a frame's writes.
// SKY_STORE_KILL_RUNS sets the number of kills (default 20); a soak run uses 1000.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "app/engine/log.h"
#include "app/store/store.h"
#include "tests/app/store/store_test_util.h"

namespace sky {
namespace {

int killRuns() {
    const char* text = std::getenv("SKY_STORE_KILL_RUNS");
    int runs = text != nullptr ? std::atoi(text) : 0;
    return runs > 0 ? runs : 20;
}

// Child: continues the counter, and for each step n writes "counter" = n and "k<n>" = n
// (committing both together when writes are held), then reports n over the pipe. Never returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir, int ackFd,
                                   SettingsStore::Commits mode) {
    log::setQuiet(true);
    auto store = SettingsStore::open(dir);
    store->setCommits(mode);
    // Tells the parent the store is open, so its random delay falls among the writes rather
    // than in an opening that a busy machine can make longer than the whole delay.
    int ready = 0;
    if (write(ackFd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready))
        _exit(2);
    for (int n = store->getInt("counter") + 1;; ++n) {
        store->setInt("k" + std::to_string(n), n);
        store->setInt("counter", n);
        store->commit();
        if (write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
            _exit(2);
    }
}

std::vector<int> readAcks(int fd) {
    std::vector<int> acks;
    int n = 0;
    while (read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        acks.push_back(n);
    return acks;
}

class StoreKill : public ::testing::TestWithParam<SettingsStore::Commits> {};

TEST_P(StoreKill, AcknowledgedWritesSurviveSigkill) {
    test::TempDir dir;
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    const int runs = killRuns();
    int totalAcks = 0;
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeUntilKilled(dir.path(), fds[1], GetParam());
        }
        close(fds[1]);
        int ready = -1;
        ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in run " << run;
        std::vector<int> acks = readAcks(fds[0]);
        close(fds[0]);
        totalAcks += static_cast<int>(acks.size());

        std::filesystem::path file = dir.file("settings.db");
        if (std::filesystem::exists(file)) {
            ASSERT_EQ(test::queryRaw(file, "PRAGMA integrity_check"), "ok") << "run " << run;
        }
        auto store = SettingsStore::open(dir.path());
        ASSERT_FALSE(store->recovered()) << "run " << run;
        // The counter never runs ahead of the key written with it.
        int counter = store->getInt("counter");
        if (counter > 0) {
            ASSERT_EQ(store->getInt("k" + std::to_string(counter), -1), counter) << "run " << run;
        }
        if (acks.empty())
            continue;
        ASSERT_GE(store->getInt("counter"), acks.back()) << "run " << run;
        for (int n : acks)
            ASSERT_EQ(store->getInt("k" + std::to_string(n), -1), n) << n;
    }
    // Kills that all land before the first write would prove nothing.
    EXPECT_GT(totalAcks, 0);
    RecordProperty("acknowledged_writes", totalAcks);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreKill,
                         ::testing::Values(SettingsStore::Commits::EachWrite,
                                           SettingsStore::Commits::Held),
                         [](const auto& info) {
                             return info.param == SettingsStore::Commits::Held ? "HeldWrites"
                                                                               : "EachWrite";
                         });

}  // namespace
}  // namespace sky

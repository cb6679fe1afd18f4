#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/server/RequestReader.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// The server's database: the players' saves, the endless board and the
/// daily results, in one SQLite file. Every statement is prepared with bound
/// values, every write runs in a transaction of its own, and one lock keeps
/// the request threads apart. Ids are values in rows, never file names.
class ServerStore {
public:
    struct Save {
        int dataVersion = 0;
        std::string gameData = "{}";
    };
    struct EndlessBoard {
        /// The player's place from 1, -1 without a score.
        int selfRank = -1;
        std::vector<std::pair<std::string, int>> top;
    };
    struct DailyPlace {
        int win = 0;
        int fail = 0;
        /// From 1; 0 when the player has no result on that match.
        int selfRank = 0;
    };
    /// The longest board a reply carries.
    static constexpr int kMaxBoardRows = 200;

    ServerStore() = default;
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    /// Opens (making when missing) the database file; false with the reason.
    bool Open(const std::string& path, std::string& error);

    /// The highest-version copy stored for the player; version 0 and {} when none.
    Save LoadSave(const RequestReader::Identity& who);
    /// Keeps the copy unless a higher version is stored; false when the write failed.
    bool StoreSave(const RequestReader::Upload& upload);
    bool StoreEndlessScore(const RequestReader::EndlessScore& score);
    EndlessBoard Board(const RequestReader::Identity& who);
    bool StoreDailyResult(const RequestReader::DailyResult& result);
    std::array<DailyPlace, 3> DailyPlaces(const RequestReader::DailyRank& request);
    /// Debug boards: `count` made-up players with falling scores.
    bool AddFakeBoard(int count);

    /// Every row of every table as text, in a fixed order: equal dumps mean equal data.
    std::string Dump();

private:
    bool Exec(const char* sql, std::string& error);
    /// Runs `work` inside BEGIN IMMEDIATE ... COMMIT, rolled back when it returns false.
    template <class F>
    bool Transaction(F work);
    std::string LastError() const;

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace server

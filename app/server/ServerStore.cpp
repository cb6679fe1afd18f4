/*
 * Keeps saves, endless scores and daily results in SQLite and works out rankings from them on
 * demand. Open must succeed first; until then reads return their defaults and writes return false.
 * Each public operation takes the mutex, then prepares, binds and steps its statements, with
 * writes wrapped by Transaction. The merge rules, such as keeping the best score, live in the ON
 * CONFLICT clauses, so one statement covers both a player's first result and later ones. The
 * private helpers don't lock, because the mutex isn't recursive and their callers already hold it.
 */
#include "app/server/ServerStore.h"

#include <chrono>
#include <sqlite3.h>
#include <string_view>

namespace server {

namespace {

// Wall-clock time rather than a steady clock, because the values are stored and compared with ones
// written by earlier runs.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// One prepared statement; values are bound, never spliced into the text.
class Prepared {
public:
    Prepared(sqlite3* db, const char* sql) {
        // A statement that fails to prepare stays null. Binds then turn ok_ false, Row and Run
        // return false, and finalising null does nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Prepared() { sqlite3_finalize(stmt_); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    // Parameters count from 1, while the result columns below count from 0. SQLITE_TRANSIENT makes
    // SQLite take its own copy, which is needed because some callers bind temporary strings that
    // are gone before the statement runs.
    Prepared& Bind(int index, std::string_view text) {
        ok_ =
            ok_ && stmt_ &&
            sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // Callers convert int to std::int64_t explicitly, since a plain int would be ambiguous between
    // this overload and the double one.
    Prepared& Bind(int index, std::int64_t value) {
        ok_ = ok_ && stmt_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
        return *this;
    }
    Prepared& Bind(int index, double value) {
        ok_ = ok_ && stmt_ && sqlite3_bind_double(stmt_, index, value) == SQLITE_OK;
        return *this;
    }
    /// True while a row is there.
    bool Row() {
        if (!ok_ || !stmt_) return false;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        // Anything but a row or a normal end is remembered, so Run can tell a failed step from one
        // that simply produced no row.
        if (rc != SQLITE_DONE) ok_ = false;
        return false;
    }
    /// Runs a statement without rows; false on failure.
    bool Run() {
        Row();
        return ok_ && stmt_;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string Text(int column) const {
        // The text call comes before the byte count because it may convert the value to UTF-8, and
        // the count must describe the converted form. An SQL NULL becomes an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int Columns() const { return sqlite3_column_count(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = true;
};

// Runs on every Open, so each statement tolerates existing objects. The primary keys allow one row
// per player, or per player and match, and the ON CONFLICT clauses below name exactly these keys.
// The index has the same order as the board query. The text must end in a semicolon, as Open
// appends COMMIT to it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS saves ("
    " platform_name TEXT NOT NULL, platform_id TEXT NOT NULL, data_version INTEGER NOT NULL,"
    " clear_order INTEGER NOT NULL, game_data TEXT NOT NULL, updated_ms INTEGER NOT NULL,"
    " PRIMARY KEY (platform_name, platform_id));"
    "CREATE TABLE IF NOT EXISTS endless ("
    " platform_name TEXT NOT NULL, platform_id TEXT NOT NULL, score INTEGER NOT NULL,"
    " player_name TEXT NOT NULL, updated_ms INTEGER NOT NULL, PRIMARY KEY (platform_name, platform_id));"
    "CREATE INDEX IF NOT EXISTS endless_order ON endless (score DESC, updated_ms, platform_id);"
    "CREATE TABLE IF NOT EXISTS daily ("
    " match_id TEXT NOT NULL, platform_name TEXT NOT NULL, platform_id TEXT NOT NULL, win INTEGER NOT NULL,"
    " best_time REAL NOT NULL, attempts INTEGER NOT NULL, PRIMARY KEY (match_id, platform_name, platform_id));";

}  // namespace

ServerStore::~ServerStore() {
    if (db_) sqlite3_close_v2(db_);
}

std::string ServerStore::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

bool ServerStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // SQLite allocates the message, so it is copied before being freed; freeing null is harmless.
    error = message ? message : LastError();
    sqlite3_free(message);
    return false;
}

bool ServerStore::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex_);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // The reason is read from the handle, so this has to happen before the close. Setting db_
        // back to null is what makes the other methods treat the store as unopened.
        error = "cannot open " + path + ": " + LastError();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    // Waits up to five seconds for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 5000);
    std::string why;
    if (!Exec("PRAGMA journal_mode=WAL;", why) || !Exec("PRAGMA foreign_keys=ON;", why) ||
        !Exec((std::string("BEGIN;") + kSchema + "COMMIT;").c_str(), why)) {
        error = "cannot set up " + path + ": " + why;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

template <class F>
bool ServerStore::Transaction(F work) {
    std::string error;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through `work`. The null test also covers the callers, whose lambdas use db_
    // directly.
    if (!db_ || !Exec("BEGIN IMMEDIATE;", error)) return false;
    // Statements made inside `work` are finalised when it returns, before the commit or rollback.
    // A failed COMMIT falls through to the rollback too, so no transaction is left open for the
    // next call.
    if (work() && Exec("COMMIT;", error)) return true;
    Exec("ROLLBACK;", error);
    return false;
}

ServerStore::Save ServerStore::LoadSave(const RequestReader::Identity& who) {
    std::lock_guard lock(mutex_);
    Save save;
    if (!db_) return save;
    Prepared q(db_, "SELECT data_version, game_data FROM saves WHERE platform_name = ?1 AND platform_id = ?2");
    q.Bind(1, who.platformName).Bind(2, who.platformID);
    // The key is unique, so one step is enough; without a row the defaults of Save stand.
    if (q.Row()) {
        save.dataVersion = static_cast<int>(q.Int(0));
        save.gameData = q.Text(1);
    }
    return save;
}

bool ServerStore::StoreSave(const RequestReader::Upload& upload) {
    std::lock_guard lock(mutex_);
    return Transaction([&] {
        // An upload that arrives after a newer one (two in flight) does not put the older copy back.
        Prepared q(db_,
                   "INSERT INTO saves (platform_name, platform_id, data_version, clear_order, game_data, updated_ms)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
                   " ON CONFLICT (platform_name, platform_id) DO UPDATE SET data_version = excluded.data_version,"
                   " clear_order = excluded.clear_order, game_data = excluded.game_data,"
                   " updated_ms = excluded.updated_ms WHERE excluded.data_version >= saves.data_version");
        q.Bind(1, upload.who.platformName)
            .Bind(2, upload.who.platformID)
            .Bind(3, std::int64_t{upload.dataVersion})
            .Bind(4, std::int64_t{upload.clearOrder})
            .Bind(5, upload.gameData)
            .Bind(6, NowMs());
        // Skipping an older copy still counts as success. With version 7 stored, an upload of 6
        // changes nothing and returns true, while another 7 replaces the row.
        return q.Run();
    });
}

bool ServerStore::StoreEndlessScore(const RequestReader::EndlessScore& score) {
    std::lock_guard lock(mutex_);
    return Transaction([&] {
        // The name is always refreshed, but the score only rises and the time moves only with a
        // higher score. With 500 stored, sending 400 changes the name alone. Repeating 500 keeps
        // the old time and so the player's place among ties. The expressions on the right read the
        // row as it was before the update, so their order doesn't matter.
        Prepared q(db_,
                   "INSERT INTO endless (platform_name, platform_id, score, player_name, updated_ms)"
                   " VALUES (?1, ?2, ?3, ?4, ?5)"
                   " ON CONFLICT (platform_name, platform_id) DO UPDATE SET player_name = excluded.player_name,"
                   " score = max(endless.score, excluded.score),"
                   " updated_ms = CASE WHEN excluded.score > endless.score THEN excluded.updated_ms"
                   " ELSE endless.updated_ms END");
        q.Bind(1, score.who.platformName)
            .Bind(2, score.who.platformID)
            .Bind(3, std::int64_t{score.score})
            .Bind(4, score.playerName)
            .Bind(5, NowMs());
        return q.Run();
    });
}

ServerStore::EndlessBoard ServerStore::Board(const RequestReader::Identity& who) {
    std::lock_guard lock(mutex_);
    EndlessBoard board;
    if (!db_) return board;
    Prepared top(db_, "SELECT player_name, score FROM endless ORDER BY score DESC, updated_ms, platform_id LIMIT ?1");
    top.Bind(1, std::int64_t{kMaxBoardRows});
    while (top.Row()) board.top.emplace_back(top.Text(0), static_cast<int>(top.Int(1)));

    // The rank is one more than the number of rows ahead, compared by the same three keys that
    // sort the list above. With scores 900, 700 and 700, the later of the two 700s has two rows
    // ahead and ranks 3. This also gives a place to players beyond the row limit.
    Prepared self(db_,
                  "SELECT 1 + (SELECT count(*) FROM endless o WHERE o.score > e.score OR (o.score = e.score AND"
                  " (o.updated_ms < e.updated_ms OR (o.updated_ms = e.updated_ms AND o.platform_id < e.platform_id))))"
                  " FROM endless e WHERE e.platform_name = ?1 AND e.platform_id = ?2");
    self.Bind(1, who.platformName).Bind(2, who.platformID);
    if (self.Row()) board.selfRank = static_cast<int>(self.Int(0));
    return board;
}

bool ServerStore::StoreDailyResult(const RequestReader::DailyResult& result) {
    std::lock_guard lock(mutex_);
    return Transaction([&] {
        // A win beats any loss; among results of the same kind the faster time counts.
        Prepared q(db_,
                   "INSERT INTO daily (match_id, platform_name, platform_id, win, best_time, attempts)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, 1)"
                   " ON CONFLICT (match_id, platform_name, platform_id) DO UPDATE SET attempts = daily.attempts + 1,"
                   " best_time = CASE WHEN excluded.win > daily.win THEN excluded.best_time"
                   " WHEN excluded.win = daily.win THEN min(daily.best_time, excluded.best_time)"
                   " ELSE daily.best_time END,"
                   " win = max(daily.win, excluded.win)");
        // Traced through: a loss in 50 s stores 50; a win in 80 s then replaces it with 80, though
        // slower; a later loss in 30 s leaves 80 and the win in place. The attempts stand at 3.
        q.Bind(1, result.matchId)
            .Bind(2, result.who.platformName)
            .Bind(3, result.who.platformID)
            .Bind(4, std::int64_t{result.win ? 1 : 0})
            .Bind(5, result.time);
        return q.Run();
    });
}

std::array<ServerStore::DailyPlace, 3> ServerStore::DailyPlaces(const RequestReader::DailyRank& request) {
    std::lock_guard lock(mutex_);
    std::array<DailyPlace, 3> places{};
    if (!db_) return places;
    for (std::size_t i = 0; i < 3; ++i) {
        // `win` is 0 or 1, so the two sums count winners and the rest, one row per player however
        // many attempts were made. Over no rows sum gives NULL, which coalesce turns into 0.
        Prepared counts(db_, "SELECT coalesce(sum(win), 0), coalesce(sum(1 - win), 0) FROM daily WHERE match_id = ?1");
        counts.Bind(1, request.matchIds[i]);
        if (counts.Row()) {
            places[i].win = static_cast<int>(counts.Int(0));
            places[i].fail = static_cast<int>(counts.Int(1));
        }
        // Winners by time first, then the others by time.
        Prepared self(db_,
                      "SELECT 1 + (SELECT count(*) FROM daily o WHERE o.match_id = d.match_id AND (o.win > d.win OR"
                      " (o.win = d.win AND (o.best_time < d.best_time OR (o.best_time = d.best_time AND"
                      " o.platform_id < d.platform_id)))))"
                      " FROM daily d WHERE d.match_id = ?1 AND d.platform_name = ?2 AND d.platform_id = ?3");
        self.Bind(1, request.matchIds[i]).Bind(2, request.who.platformName).Bind(3, request.who.platformID);
        // Without a row for this player the outer SELECT yields nothing, and selfRank keeps its 0.
        if (self.Row()) places[i].selfRank = static_cast<int>(self.Int(0));
    }
    return places;
}

bool ServerStore::AddFakeBoard(int count) {
    std::lock_guard lock(mutex_);
    return Transaction([&] {
        for (int i = 0; i < count; ++i) {
            Prepared q(db_,
                       "INSERT OR REPLACE INTO endless (platform_name, platform_id, score, player_name, updated_ms)"
                       " VALUES ('fake', ?1, ?2, ?3, 0)");
            // For a count of 3 the scores are 300, 200 and 100. The stored time of 0 puts these
            // rows ahead of players with later times on equal scores. Running it again replaces
            // the same ids, though a smaller count leaves the higher-numbered rows from before.
            q.Bind(1, "fake-" + std::to_string(i + 1))
                .Bind(2, std::int64_t{100} * (count - i))
                .Bind(3, "玩家-" + std::to_string(i + 1));
            // One failed row undoes the whole batch, since all of them share the transaction.
            if (!q.Run()) return false;
        }
        return true;
    });
}

std::string ServerStore::Dump() {
    std::lock_guard lock(mutex_);
    std::string out;
    if (!db_) return out;
    // The update times are left out on purpose of comparison: two stores with the same content
    // written at different moments give the same text. Sorting by the full primary key fixes the
    // row order.
    const char* queries[] = {
        "SELECT platform_name, platform_id, data_version, clear_order, game_data FROM saves"
        " ORDER BY platform_name, platform_id",
        "SELECT platform_name, platform_id, score, player_name FROM endless ORDER BY platform_name, platform_id",
        "SELECT match_id, platform_name, platform_id, win, best_time, attempts FROM daily"
        " ORDER BY match_id, platform_name, platform_id"};
    for (const char* sql : queries) {
        Prepared q(db_, sql);
        while (q.Row()) {
            for (int c = 0; c < q.Columns(); ++c) out += q.Text(c) + "|";
            out += "\n";
        }
        // Written after each table even when it has no rows, so rows of different tables can't run
        // together; an empty database gives three such lines.
        out += "--\n";
    }
    return out;
}

}  // namespace server

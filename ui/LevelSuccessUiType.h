#pragma once

/// The kinds of results panel; also the index of the results screen's panel list.
enum class LevelSuccessUiType : int {
    COINS_AND_TIME = 0,
    TRAIN_RACING = 1,
    RACING = 2,
    CUP = 3,
    ENDLESS = 4,
};

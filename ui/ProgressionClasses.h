#pragma once

/// Registers the progression screens' classes: daily tasks, experience levels and secret-key rewards.
class ProgressionClasses {
public:
    static void Register();
};

#!/usr/bin/env python3
"""Writes the names the change-name panel refuses, resources/settings/BannedNames.json:
English swear words and insults in lower case, each also spelled with digits
for letters and with spaces or underscores between the letters. A name is
refused when its lower-case form equals an entry; parts of words are never
searched, so ordinary names that contain one stay allowed. Run from anywhere."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

WORDS = [
    "ass", "arse", "asshole", "arsehole", "bastard", "bitch", "bollocks", "boobs", "bugger", "bullshit", "butthole",
    "crap", "cunt", "damn", "dick", "dickhead", "dildo", "douche", "douchebag", "fag", "faggot", "fuck", "fucker",
    "fuckface", "fuckoff", "goddamn", "hitler", "horny", "jackass", "jerkoff", "kkk", "motherfucker", "nazi",
    "nutsack", "penis", "piss", "pissoff", "porn", "prick", "pussy", "rape", "rapist", "retard", "scrotum", "sex",
    "shit", "shithead", "slut", "sperm", "suckmydick", "testicle", "tits", "titties", "twat", "vagina", "wank",
    "wanker", "whore", "cock", "cocksucker", "cum", "anal", "anus", "boner", "idiot", "moron", "loser", "stupid",
]

LEET = {"a": "4", "e": "3", "i": "1", "o": "0", "s": "5", "t": "7"}
SIGNS = {"a": "@", "s": "$", "i": "!"}


def variants(word):
    out = [word]
    for table in (LEET, SIGNS):
        spelled = "".join(table.get(c, c) for c in word)
        if spelled != word:
            out.append(spelled)
    out.append(" ".join(word))
    out.append("_".join(word))
    out.append(".".join(word))
    return out


def main():
    names = []
    for word in WORDS:
        for v in variants(word):
            if v not in names:
                names.append(v)
    full = os.path.join(ROOT, "settings", "BannedNames.json")
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"type": "BannedNamesSO", "fields": {"names": names}}, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(len(names), "names")


if __name__ == "__main__":
    main()

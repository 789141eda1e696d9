-- SPDX-FileCopyrightText: 2026 The SHOALWARD developers
-- SPDX-License-Identifier: MIT

-- A round's play, apart from what its sender may write freely: the world,
-- the seed, the running frames, the opening flags and the game's digests
-- every 64 frames. The name, the date and the speed byte are left out, and
-- so is the input (the check stops at the round's end, so bytes added after
-- it would make a new file of the same play); the digests follow every frame
-- the check re-runs and the check refuses a file whose digests are not the
-- game's. Input bytes are at offset 70, the digests right after the input.
CREATE FUNCTION play_hash(body bytea) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    RETURN sha256(substring(body FROM 27 FOR 12) || substring(body FROM 65 FOR 5) ||
                  substring(body FROM 79 + get_byte(body, 70) + (get_byte(body, 71) << 8) +
                            (get_byte(body, 72) << 16) + (get_byte(body, 73) << 24)));
ALTER TABLE rounds ADD COLUMN play_hash bytea GENERATED ALWAYS AS (play_hash(body)) STORED;

-- A play belongs to the first key that had it checked: a copy of a listed
-- round with only the name changed is someone else's replay under a new name.
CREATE TABLE plays (
    play_hash bytea PRIMARY KEY CHECK (length(play_hash) = 32),
    key_hash bytea NOT NULL REFERENCES players ON DELETE CASCADE
);
CREATE INDEX plays_by_key ON plays (key_hash);
INSERT INTO plays (play_hash, key_hash)
    SELECT DISTINCT ON (play_hash) play_hash, key_hash FROM rounds WHERE status = 'checked'
    ORDER BY play_hash, checked_at, id;

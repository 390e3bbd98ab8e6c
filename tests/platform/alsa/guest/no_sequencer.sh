#!/bin/sh
# Before the sound modules load: the MIDI services without a sequencer.
exec alsa_backend_test --gtest_filter='NoSequencer.*' --gtest_brief=1 --gtest_color=no

#!/bin/sh
# The last script before the sound modules load: it loads them itself, so that
# a client made before the sequencer existed finds destinations once it does.
export RIFFTAP_LOAD_SEQUENCER="modprobe snd-seq-dummy"
exec alsa_backend_test --gtest_filter='LateSequencer.FoundAtTheFirstCountAfterTheModuleLoads' --gtest_color=no

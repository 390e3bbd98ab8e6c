#!/bin/sh
# The MIDI-services contract against the kernel's sequencer.
exec midi_services_contract_alsa --gtest_color=no

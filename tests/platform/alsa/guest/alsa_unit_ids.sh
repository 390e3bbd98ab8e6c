#!/bin/sh
# Identical USB units told apart by the MIDI services, and their count of changes to the destination list.
exec alsa_unit_ids_test --gtest_color=no

"""The CBS record generator: how it names and lays out fields, and the descriptions that it refuses."""

import pathlib
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent.parent))
import cbs_form_set

HEAD = """
formset C03209ED-5F4B-4631-BD03-8ED627CD9DAF "AMD CBS"
packagelist 38A0FF25-EF7B-47E7-AB63-E56D9A67361B
varstore 0x5000 "Small" 3A997502-647A-4C82-998E-52EF9486A247 16
options Ctrl 0 "Auto" 1 "Manual"
header 0/2 LayoutId 0x1234
"""

SMALL = HEAD + """
template Port
  "Gen1 Swing" 3
  /2 "PCIe Speed" 7
end
form 0x7000 "AMD CBS"
  > 0x7001
  > 0x7002
  2 "Tcl Ctrl" 0
  3/2 "Tcl" 22 @40
form 0x7001 "Port 0" as Port0 use Port:
  9 10
form 0x7002 "Port 1" as Port1 use Port:
  8
  12
"""


def describe(text):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder, "small.options")
        path.write_text(text, encoding="utf-8")
        return cbs_form_set.parse(path)


class CbsFormSetTest(unittest.TestCase):
    def test_names_follow_the_prompts_in_the_code_base_style(self):
        for prompt, name in [("Global C-state Control", "GlobalCStateControl"), ("PCIe ARI Support", "PcieAriSupport"),
                             ("TrdrdScL", "TrdrdScL"), ("iGPU Configuration", "IgpuConfiguration"),
                             ("ZEN5 Gaming Optimizations", "Zen5GamingOptimizations"), ("2nd Port", "_2ndPort")]:
            self.assertEqual(cbs_form_set.identifier(prompt), name)

    def test_a_small_record_lays_out_its_timing_ports_and_gaps(self):
        description = describe(SMALL)
        layout = [(member.offset, member.declaration, member.name) for member in cbs_form_set.members(description)]
        self.assertEqual(layout, [(0, "uint16_t", "LayoutId"), (2, "CBS_TIMING", "Tcl"), (5, "uint8_t", "Reserved5"),
                                  (8, "uint8_t", "Port1Gen1Swing"), (9, "uint8_t", "Port0Gen1Swing"),
                                  (10, "uint16_t", "Port0PcieSpeed"), (12, "uint16_t", "Port1PcieSpeed"),
                                  (14, "uint8_t", "Reserved14")])
        record = cbs_form_set.default_record(description)
        self.assertEqual(record, struct.pack("<HBH3xBBHH2x", 0x1234, 0, 22, 3, 3, 7, 7))

        package, strings = cbs_form_set.form_set(description)
        self.assertEqual(strings.ids["Tcl"], 40)
        self.assertEqual(strings.pinned, {"Tcl": 40})
        self.assertEqual(struct.unpack_from("<I", package, 16)[0], len(package))

    def test_mistakes_are_refused(self):
        for body, message in [
            ('form 0x7000 "AMD CBS"\n  2 "A" 1\n  2 "B" 1\n', "overlaps"),
            ('form 0x7000 "AMD CBS"\n  15/2 "A" 1\n', "beyond the record"),
            ('form 0x7000 "AMD CBS"\n  2 "A" 1\n  3 "A" 1\n', "named twice"),
            ('form 0x7000 "AMD CBS"\n  2 "Tcl Ctrl" 0\n  4/2 "Tcl" 1\n', "not followed by its value"),
            ('form 0x7000 "AMD CBS"\n  > 0x7009\n', "missing forms"),
            ('form 0x7000 "AMD CBS"\nform 0x7001 "Lost"\n', "no menu reaches"),
            ('template T\n  "A" 1\n  "B" 2\nend\nform 0x7000 "AMD CBS" use T: 2 3 4\n', "3 offsets"),
            ('template T\n  "A" 1\n  "B" 2\nend\nform 0x7000 "AMD CBS" use T: 2\n', "ends inside"),
            ('form 0x7000 "AMD CBS"\n  2 "A" 300\n', "does not fit"),
            ('form 0x7000 "AMD CBS"\n  2 "A Ctrl" 2\n  3/2 "A" 0\n', "none of the options"),
        ]:
            with self.subTest(message=message):
                with self.assertRaisesRegex((cbs_form_set.OptionsError, cbs_form_set.ifr_package.IfrError), message):
                    description = describe(HEAD + body)
                    cbs_form_set.members(description)
                    cbs_form_set.form_set(description)


if __name__ == "__main__":
    unittest.main()

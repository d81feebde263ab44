"""The string compiler's output format, and the mistakes that it refuses."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent.parent))
import string_package


def load(**files):
    with tempfile.TemporaryDirectory() as folder:
        paths = [pathlib.Path(folder, name + ".strings") for name in files]
        for path, text in zip(paths, files.values()):
            path.write_text(text, encoding="utf-8")
        return string_package.load(paths)


class StringPackageTest(unittest.TestCase):
    def test_a_translation_skips_the_ids_it_lacks(self):
        ids, languages = load(en='A = "a"\n# note\nB @5 = "b\\n"\n  "\\u0063"\nC = "c"', de='B = "ä"')
        self.assertEqual(ids, {"A": 1, "B": 5, "C": 6})
        self.assertEqual(languages["en"][5], "b\nc")
        package = string_package.string_package("de", languages["de"])
        self.assertEqual(package[:12], bytes([58, 0, 0, 4, 49, 0, 0, 0, 49, 0, 0, 0]))
        self.assertEqual(package[46:], b"de\0" b"\x21\x04\0" b"\x14\xe4\0\0\0" b"\0")

    def test_mistakes_are_reported_with_their_place(self):
        for english, german, message in [
            ('A = "a"\nA = "b"', "", "en.strings:2: A is defined twice"),
            ('A @3 = "a"\nB @2 = "b"', "", "en.strings:2: id 2"),
            ("A = a", "", "en.strings:1: expected"),
            ('A = "\\q"', "", "unknown escape"),
            ('A = "😀"', "", "outside UCS-2"),
            ('A = "a"', 'B = "b"', "de.strings: B is not defined"),
            ('A = "%d left"', 'A = "noch %s"', "other % conversions"),
        ]:
            with self.subTest(message), self.assertRaisesRegex(string_package.StringsError, message):
                load(en=english, de=german)


if __name__ == "__main__":
    unittest.main()

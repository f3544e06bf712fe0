"""The layer check on small planted trees: each row plants one include and says whether the
check lets it through, and which edge it reports."""
import re
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402

# (file that includes, the include, the edge reported or None when allowed)
CASES = [
    ("platform/engine/Scene.cpp", "platform/services/Clock.h", None),
    ("platform/engine/Scene.cpp", "numbers/BigNumber.h", None),
    ("platform/ui/Overlays.cpp", "platform/engine/DrawList.h", None),
    ("platform/engine/DrawList.cpp", "platform/ui/Overlays.h",
     "platform/engine may not include platform/ui"),
    ("platform/services/Store.cpp", "platform/engine/Runtime.h",
     "platform/services may not include platform/engine"),
    ("numbers/BigNumber.cpp", "platform/services/Log.h",
     "numbers may not include platform/services"),
    ("screens/HUD_UI.cpp", "simulation/Fabricator_Sc.h", None),
    ("simulation/Fabricator_Sc.cpp", "screens/HUD_UI.h", None),
    ("screens/HUD_UI.cpp", "bonuses/Ads_UI.h", None),
    ("persistence/SaveManager.cpp", "bonuses/Ads_UI.h", "persistence may not include bonuses"),
    ("simulation/Fabricator_Sc.cpp", "presentation/mover.h",
     "simulation may not include presentation"),
    ("presentation/mover.cpp", "game/GameSession.h", "presentation may not include game"),
    ("screens/HUD_UI.cpp", "platform/sdl/SdlAudio.h", "screens may not include platform/sdl"),
    ("platform/engine/Scene.cpp", "platform/web/PageClock.h",
     "platform/engine may not include platform/web"),
    ("game/GameSession.cpp", "platform/Nowhere.h", '"platform/Nowhere.h" is in no folder'),
]


class CheckLayersTest(unittest.TestCase):
    def test_each_planted_include_is_judged_by_the_table(self):
        for file, header, edge in CASES:
            with self.subTest(file=file, header=header), tempfile.TemporaryDirectory() as root:
                path = Path(root, "src", file)
                path.parent.mkdir(parents=True)
                path.write_text(f'#pragma once\n\n#include <string>\n#include "{header}"\n')
                errors = check_layers.check(root)
                if edge is None:
                    self.assertEqual(errors, [])
                else:
                    self.assertEqual(len(errors), 1, errors)
                    self.assertTrue(errors[0].startswith(f"src/{file}:4: "), errors[0])
                    self.assertIn(edge, errors[0])

    def test_a_header_beside_the_file_belongs_to_its_folder(self):
        with tempfile.TemporaryDirectory() as root:
            folder = Path(root, "src", "platform", "engine")
            folder.mkdir(parents=True)
            (folder / "Math.h").write_text("#pragma once\n")
            (folder / "Scene.cpp").write_text('#include "Math.h"\n')
            self.assertEqual(check_layers.check(root), [])

    def test_a_file_outside_every_folder_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            path = Path(root, "src", "extras", "Thing.cpp")
            path.parent.mkdir(parents=True)
            path.write_text("int x;\n")
            errors = check_layers.check(root)
            self.assertEqual(len(errors), 1)
            self.assertIn("src/extras/Thing.cpp:1", errors[0])

    def test_every_allowed_folder_is_itself_in_the_table(self):
        for folder, allowed in check_layers.ALLOWED.items():
            for target in allowed:
                self.assertIn(target, check_layers.ALLOWED, f"{folder} -> {target}")


# The libraries of the root CMakeLists.txt and the folder each one builds.
TARGETS = {"numbers": "numbers", "platform_services": "platform/services",
           "platform_engine": "platform/engine", "platform_ui": "platform/ui",
           "platform": "platform/ui", "platform_sdl": "platform/sdl",
           "platform_web": "platform/web", "simulation": "simulation", "screens": "screens",
           "bonuses": "bonuses", "persistence": "persistence", "presentation": "presentation",
           "game": "game"}


class CMakeLinksTest(unittest.TestCase):
    def test_libraries_link_only_what_the_table_allows(self):
        cmake = (Path(__file__).resolve().parents[2] / "CMakeLists.txt").read_text()
        links = re.findall(r"target_link_libraries\((\w+) (?:PUBLIC|INTERFACE) ([^)]*)\)", cmake)
        linked = {target for target, _ in links}
        self.assertTrue({"platform_engine", "simulation", "game"} <= linked, linked)
        for target, used in links:
            if target not in TARGETS:
                continue
            folder = TARGETS[target]
            for library in used.split():
                if library in TARGETS and TARGETS[library] != folder:
                    self.assertIn(TARGETS[library], check_layers.ALLOWED[folder],
                                  f"{target} links {library}")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
# Makes docs/truck-road.png: the truck road at 540x960 with trucks on both lanes, a truck on
# its way to the winery and one on its way back. Plays the headless game with three trucks
# until both lanes are in use, pans the camera over the road and takes the picture.
#   python3 docs/truck-road-screenshot.py build/release/winery docs/truck-road.png
import json, os, sqlite3, subprocess, sys, tempfile

exe, out = sys.argv[1], sys.argv[2]
store = os.path.join(tempfile.mkdtemp(), "save.db")
args = ["--store", store, "--log-level", "off", "--clock", "1772366400"]
first = subprocess.run([exe, "--headless", *args], input='{"cmd":"quit"}\n', text=True, capture_output=True)
db = sqlite3.connect(store)
for key, value in [("TutorialID", 2), ("0_TruckData_TruckCount", 3)]:
    db.execute("INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?, 0, ?)", (key, value))
db.commit()
db.close()
game = subprocess.Popen([exe, "--headless", "--render", *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def ask(command):
    game.stdin.write(json.dumps(command) + "\n")
    game.stdin.flush()
    return json.loads(game.stdout.readline())

ask({"cmd": "advance", "seconds": 4})
for _ in range(1800):
    ask({"cmd": "advance", "seconds": 0.5})
    trucks = ask({"cmd": "state"})["trucks"]
    going = [t for t in trucks if t["state"] == "Transport" and t["position"][0] > 2.2 and -13 < t["position"][2] < -4.6]
    back = [t for t in trucks if t["state"] == "ToGrape" and t["position"][0] > 3.2 and -14 < t["position"][2] < -5]
    if going and back and abs(going[0]["position"][2] - back[0]["position"][2]) < 4:
        break
ask({"cmd": "drag", "from": [400, 700], "to": [250, 350], "steps": 6})
ask({"cmd": "drag", "from": [400, 800], "to": [250, 550], "steps": 6})
ask({"cmd": "frames", "n": 30})
print(ask({"cmd": "screenshot", "path": os.path.abspath(out)}))
ask({"cmd": "quit"})
game.wait()

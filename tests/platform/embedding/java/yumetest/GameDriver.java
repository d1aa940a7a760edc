package yumetest;

import info.torimo.yumegatari.yumegatari;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// The app's side of the test, loaded by the app's own class loader together with the activity
// class: it loads the game's library as the activity does, makes the game call its host, and
// checks what reached the activity and what the game logged.
public class GameDriver {
    static native void callHost(String operation);
    static native void callHostFromNativeThread(String operation);
    static native void uninstallHost();
    static native String[] takeLog();

    private static int passed = 0, failed = 0;

    private static void expect(String what, Object got, Object want) {
        if (got.equals(want)) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED: " + what + ": got " + got + ", want " + want);
        }
    }

    private static List<String> calls() {
        return Arrays.asList(yumegatari.takeCalls());
    }

    private static long linesWith(String[] lines, String part) {
        return Arrays.stream(lines).filter(l -> l.contains(part)).count();
    }

    // Returns the number of failed checks.
    public static int run(String library) {
        System.loadLibrary(library);
        String[] loadLog = takeLog();
        expect("the load keeps the activity class", linesWith(loadLog, "host class info/torimo/yumegatari/yumegatari kept"), 1L);

        String[][] cases = {
            {"standBy", "standBy"},
            {"vibe", "koikoiVibe"},
            {"postHighScore", "postHighScore|1|110"},
            {"openRanking", "openRanking"},
            {"rateAndReviewApp", "rateAndReviewApp|https://example.com/store"},
            {"postToTwitter", "postToTwitter|勝ち|/w/screenshot.jpg"},
            {"showGamefeatWallAd", "showGamefeatWallAd"},
        };
        for (String[] c : cases) {
            callHost(c[0]);
            expect(c[0] + " from the app's thread", calls(), List.of(c[1]));
            // A thread of the game's own, attached for the call, finds the class kept at the load.
            callHostFromNativeThread(c[0]);
            expect(c[0] + " from a native thread", calls(), List.of(c[1]));
        }
        String[] callLog = takeLog();
        expect("every call found its method", linesWith(callLog, "not found"), 0L);
        expect("the load installed the host", linesWith(callLog, "none installed"), 0L);

        // With no host installed the calls reach nothing, and the game says so once.
        uninstallHost();
        callHost("vibe");
        callHostFromNativeThread("openRanking");
        callHost("standBy");
        expect("no host: nothing reaches the activity", calls(), new ArrayList<String>());
        expect("no host: said once", linesWith(takeLog(), "#### host: none installed"), 1L);

        System.out.println("embedding app: " + passed + " passed, " + failed + " failed");
        return failed;
    }
}

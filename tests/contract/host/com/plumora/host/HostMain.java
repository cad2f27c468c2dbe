// The desktop stand-in of a phone's app process: the app's classes are not on the system class
// path but in a loader of their own, as an Android app's are, and the driver that plays the
// activity's part is loaded through it.
package com.plumora.host;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;

public final class HostMain {
    public static void main(String[] args) throws Exception {
        if (args.length == 2 && args[0].equals("--load-from-host")) {
            // The library loaded by this class, whose loader cannot see the app's classes: what
            // an app gets when System.load runs from the wrong class. JNI_OnLoad must say so.
            System.load(args[1]);
            System.out.println("java host: loaded");
            return;
        }
        if (args.length != 4) {
            System.err.println("usage: HostMain LIBRARY APP_CLASSES ASSETS DATA_DIR | --load-from-host LIBRARY");
            System.exit(2);
        }
        URL[] appClasses = {new File(args[1]).toURI().toURL()};
        try (URLClassLoader appLoader = new URLClassLoader(appClasses, null)) {
            Class<?> driver = Class.forName("com.plumora.app.JavaHostDriver", true, appLoader);
            Method run = driver.getMethod("run", String.class, String.class, String.class);
            run.invoke(null, args[0], args[2], args[3]);
        }
        System.out.println("java host: PASS");
    }
}

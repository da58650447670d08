#!/usr/bin/env python3
"""Writes the region list (assets/country.json) from Debian's iso-codes: ISO 3166-1 codes with their English
names and their Chinese names from the zh_CN catalogue. Usage: country_json.py iso_3166-1.json zh_CN.mo out.json"""
import gettext
import json
import sys


def main():
    source, catalogue, out = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        records = json.load(f)["3166-1"]
    with open(catalogue, "rb") as f:
        zh = gettext.GNUTranslations(f)
    countries = []
    for r in records:
        # The common name is what people call the country; the catalogue translates it as well.
        english = r.get("common_name") or r["name"]
        chinese = zh.gettext(english)
        if chinese == english:
            chinese = zh.gettext(r["name"])
        countries.append({"iso_a2": r["alpha_2"], "name_cn": chinese, "name_en": english})
    countries.sort(key=lambda c: c["iso_a2"])
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"countries": countries}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

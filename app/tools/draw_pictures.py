#!/usr/bin/env python3
"""Draws the application's own picture set into app/assets: line icons on a 24-unit grid in the product's
purple, the larger illustrations, and the PNG/GIF renderings (rsvg-convert and ImageMagick's convert).
Run it again after changing a drawing; the results are committed."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "../assets"))
P = "#7B4DFF"      # primary
PD = "#5B2FE0"     # primary dark
PL = "#EFE9FF"     # primary light
G = "#A39FB5"      # muted grey
T = "#1F1A33"      # text


def svg(w, h, body, view=None):
    view = view or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}" fill="none">'
            f'{body}</svg>\n')


def icon(body, colour=P, size=24):
    return svg(size, size, f'<g stroke="{colour}" stroke-width="1.8" stroke-linecap="round" '
                           f'stroke-linejoin="round">{body}</g>', "0 0 24 24")


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


GRAD = (f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#A47FFF"/>'
        f'<stop offset="1" stop-color="{PD}"/></linearGradient></defs>')

LOGO = svg(96, 96, GRAD +
           '<rect width="96" height="96" rx="24" fill="url(#g)"/>'
           # a shield with a forward arrow: protected and fast
           '<path d="M48 18 L72 27 V47 C72 63 61 74 48 79 C35 74 24 63 24 47 V27 Z" fill="#fff" fill-opacity=".18" '
           'stroke="#fff" stroke-width="4" stroke-linejoin="round"/>'
           '<path d="M38 50 L48 40 L58 50 M48 41 V64" stroke="#fff" stroke-width="5" stroke-linecap="round" '
           'stroke-linejoin="round"/>')

ICONS = {
    # header and frames
    "svg_pc/x.svg": icon('<path d="M6 6l12 12M18 6L6 18"/>', G),
    "svg_phone/x.svg": icon('<path d="M6 6l12 12M18 6L6 18"/>', G),
    "svg_phone/back.svg": icon('<path d="M15 5l-7 7 7 7"/>', T),
    "svg_pc/notice.svg": icon('<path d="M6 17V11a6 6 0 0 1 12 0v6l1.5 2h-15z" fill="' + PL + '"/>'
                              '<path d="M10 21h4"/>'),
    "svg_pc/header_flame.svg": svg(24, 24, '<defs><linearGradient id="f" x1="0" y1="1" x2="0" y2="0">'
                                   '<stop offset="0" stop-color="#FF6A3D"/><stop offset="1" stop-color="#FFB23F"/>'
                                   '</linearGradient></defs><path d="M12 2c1 4 6 6 6 12a6 6 0 0 1-12 0c0-3 1.5-5 3-6 '
                                   '0 2 1 3 2 3 0-3-1-6 1-9z" fill="url(#f)"/>'
                                   '<path d="M12 13c1.5 1.5 2.5 2.5 2.5 4a2.5 2.5 0 0 1-5 0c0-1.5 1-2.5 2.5-4z" '
                                   'fill="#FFE6A8"/>'),
    "svg_pc/caret_up_outlined.svg": svg(20, 10, '<path d="M0 10 L10 0 L20 10 Z" fill="#fff"/>'),
    "svg_pc/orange_triangle.svg": svg(14, 8, '<path d="M0 8 L7 0 L14 8 Z" fill="#FF8A1F"/>'),
    # side menu
    "svg_phone/menu_speedup.svg": icon('<path d="M13 2L5 13h6l-1 9 8-11h-6z" fill="' + PL + '"/>'),
    "svg_phone/menu_device.svg": icon('<rect x="2.5" y="4" width="15" height="11" rx="1.5" fill="' + PL + '"/>'
                                      '<path d="M7 19h6M10 15v4"/><rect x="16" y="9" width="5.5" height="11" rx="1.2" '
                                      'fill="#fff"/>'),
    "svg_phone/menu_share.svg": icon('<circle cx="18" cy="5.5" r="2.5" fill="' + PL + '"/><circle cx="6" cy="12" '
                                     'r="2.5" fill="' + PL + '"/><circle cx="18" cy="18.5" r="2.5" fill="' + PL + '"/>'
                                     '<path d="M8.2 10.8l7.6-4.1M8.2 13.2l7.6 4.1"/>'),
    "svg_phone/menu_order.svg": icon('<path d="M6 2.5h12v19l-3-2-3 2-3-2-3 2z" fill="' + PL + '"/>'
                                     '<path d="M9 8h6M9 12h6M9 16h3"/>'),
    "svg_phone/menu_accout.svg": icon('<circle cx="12" cy="8" r="4" fill="' + PL + '"/>'
                                      '<path d="M4 21c0-4.4 3.6-7 8-7s8 2.6 8 7"/>'),
    "svg_phone/online_service.svg": icon('<path d="M4 14v-2a8 8 0 0 1 16 0v2"/><rect x="3" y="13" width="4" '
                                         'height="6" rx="1.5" fill="' + PL + '"/><rect x="17" y="13" width="4" '
                                         'height="6" rx="1.5" fill="' + PL + '"/><path d="M19 19c0 1.5-2 2.5-5 2.5"/>'),
    "svg_phone/menu_about.svg": icon('<circle cx="12" cy="12" r="9" fill="' + PL + '"/><path d="M12 11v6"/>'
                                     '<circle cx="12" cy="7.5" r=".6" fill="' + P + '"/>'),
    "svg_phone/menu_settings.svg": icon('<circle cx="12" cy="12" r="9" fill="' + PL + '"/>'
                                        '<path d="M3 12h18M12 3c2.5 2.5 3.5 5.5 3.5 9s-1 6.5-3.5 9c-2.5-2.5-3.5-5.5'
                                        '-3.5-9s1-6.5 3.5-9z"/>'),
    "svg_phone/menu_vip_union.svg": svg(16, 16, '<path d="M2 5l3.2 2.6L8 3l2.8 4.6L14 5l-1.4 7.5H3.4z" fill="#fff"/>'
                                        '<rect x="3.4" y="13" width="9.2" height="1.6" rx=".8" fill="#fff"/>'),
    "svg_phone/menu_vip_bg.svg": svg(254, 120, '<defs><linearGradient id="v" x1="0" y1="0" x2="1" y2="1">'
                                     '<stop offset="0" stop-color="#9B6BFF"/><stop offset="1" stop-color="#5B2FE0"/>'
                                     '</linearGradient></defs><rect width="254" height="120" rx="16" fill="url(#v)"/>'
                                     '<circle cx="226" cy="14" r="58" fill="#fff" fill-opacity=".08"/>'
                                     '<circle cx="240" cy="112" r="40" fill="#fff" fill-opacity=".06"/>'
                                     '<path d="M0 92 C60 70 120 118 254 84 V120 H0 Z" fill="#fff" fill-opacity=".07"/>'),
    # mode and node lists
    "svg_phone/mode_checked.svg": svg(20, 20, f'<circle cx="10" cy="10" r="9" fill="{P}"/><path d="M5.8 10.2l2.8 2.8'
                                      ' 5.6-5.8" stroke="#fff" stroke-width="1.8" stroke-linecap="round" '
                                      'stroke-linejoin="round"/>'),
    "svg_phone/mode_unchecked.svg": svg(20, 20, '<circle cx="10" cy="10" r="8.6" stroke="#C9C4D9" '
                                        'stroke-width="1.6" fill="#fff"/>'),
    "svg_phone/mode_flash.svg": svg(16, 16, '<path d="M9 1L3 9h4.2L6.5 15 13 6.6H8.6z" fill="#FF9A1F"/>'),
    "svg_phone/mode_like_on.svg": svg(20, 20, f'<path d="M10 17s-7-4.3-7-9a3.9 3.9 0 0 1 7-2.4A3.9 3.9 0 0 1 17 8c0 '
                                      f'4.7-7 9-7 9z" fill="{P}"/>'),
    "svg_phone/mode_like_off.svg": svg(20, 20, '<path d="M10 17s-7-4.3-7-9a3.9 3.9 0 0 1 7-2.4A3.9 3.9 0 0 1 17 8c0 '
                                       '4.7-7 9-7 9z" stroke="#C9C4D9" stroke-width="1.6" stroke-linejoin="round"/>'),
    "svg_phone/mode_arrow_down.svg": icon('<path d="M6 9l6 6 6-6"/>', G),
    "svg_phone/mode_arrow_right.svg": icon('<path d="M9 6l6 6-6 6"/>', G),
    "svg_phone/setting_arrow_down.svg": icon('<path d="M6 9l6 6 6-6"/>', G),
    "svg_phone/setting_arrow_right.svg": icon('<path d="M9 6l6 6-6 6"/>', G),
    # connection log
    "svg_phone/conn_log_location.svg": icon('<path d="M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 14.8 12 21 12 21z" '
                                            'fill="' + PL + '"/><circle cx="12" cy="9.5" r="2.5"/>'),
    "svg_phone/conn_log_ip.svg": icon('<rect x="3" y="4" width="18" height="12" rx="2" fill="' + PL + '"/>'
                                      '<path d="M8 20h8M12 16v4M8 8v4M11 12V8h2.2a1.6 1.6 0 0 1 0 3.2H11"/>'),
    "svg_phone/conn_log_start.svg": icon('<circle cx="12" cy="12" r="9" fill="' + PL + '"/>'
                                         '<path d="M10 8.5v7l5.5-3.5z" fill="' + P + '"/>'),
    "svg_phone/conn_log_stop.svg": icon('<circle cx="12" cy="12" r="9" fill="' + PL + '"/>'
                                        '<rect x="9" y="9" width="6" height="6" rx="1" fill="' + P + '"/>'),
    "svg_phone/conn_log_clock.svg": icon('<circle cx="12" cy="12" r="9" fill="' + PL + '"/><path d="M12 7v5l3 2"/>'),
    "svg_phone/conn_log_data.svg": icon('<path d="M8 4v16M8 20l-3.5-3.5M8 20l3.5-3.5M16 20V4M16 4l-3.5 3.5M16 4'
                                        'l3.5 3.5"/>'),
}

# membership and orders
GOLD = ('<defs><linearGradient id="au" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFE08A"/>'
        '<stop offset="1" stop-color="#FFB547"/></linearGradient></defs>')
ICONS.update({
    "vip/crown.svg": svg(88, 88, GRAD.replace('id="g"', 'id="cg"') + GOLD +
                         '<circle cx="44" cy="44" r="42" fill="url(#cg)"/>'
                         '<circle cx="44" cy="44" r="42" stroke="#fff" stroke-opacity=".35" stroke-width="2"/>'
                         '<path d="M22 33l12 10 10-17 10 17 12-10-5 23H27z" fill="url(#au)" stroke="#FFF6DB" '
                         'stroke-width="1.6" stroke-linejoin="round"/>'
                         '<rect x="27" y="59" width="34" height="5" rx="2.5" fill="url(#au)"/>'
                         '<circle cx="22" cy="33" r="3" fill="#FFE08A"/><circle cx="44" cy="25" r="3" fill="#FFE08A"/>'
                         '<circle cx="66" cy="33" r="3" fill="#FFE08A"/>'),
    "vip/emblem_vip.svg": svg(24, 24, f'<circle cx="12" cy="12" r="11" fill="{P}"/>'
                              '<path d="M6 9.5l3 2.4L12 7l3 4.9 3-2.4-1.4 6.6H7.4z" fill="#fff"/>'),
    "vip/emblem_svip.svg": svg(24, 24, GOLD + '<circle cx="12" cy="12" r="11" fill="url(#au)"/>'
                               '<path d="M6 9.5l3 2.4L12 7l3 4.9 3-2.4-1.4 6.6H7.4z" fill="#fff"/>'),
    "vip/point_devices.svg": icon('<rect x="2.5" y="4" width="13" height="10" rx="1.5" fill="' + PL + '"/>'
                                  '<rect x="15" y="8" width="6.5" height="12" rx="1.5" fill="#fff"/>'
                                  '<path d="M6 18h6M9 14v4"/>'),
    "vip/point_express.svg": icon('<path d="M13 2L5 13h6l-1 9 8-11h-6z" fill="' + PL + '"/>'),
    "vip/point_adfree.svg": icon('<rect x="3" y="5" width="18" height="14" rx="2" fill="' + PL + '"/>'
                                 '<path d="M4 20L20 4"/><path d="M8 14l2-5 2 5M9 12.5h2"/>'),
    "vip/point_traffic.svg": icon('<circle cx="12" cy="12" r="9" fill="' + PL + '"/>'
                                  '<path d="M9 7v10M9 17l-2.5-2.5M9 17l2.5-2.5M15 17V7M15 7l-2.5 2.5M15 7l2.5 2.5"/>'),
    "vip/clock.svg": icon('<circle cx="12" cy="12" r="9" fill="' + PL + '"/><path d="M12 7v5l3 2"/>', "#F5455C"),
    "vip/back_light.svg": icon('<path d="M15 5l-7 7 7 7"/>', "#FFFFFF"),
    "vip/help_light.svg": icon('<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .8-1 '
                               '1.5V14"/><path d="M12 17.2v.1"/>', "#FFFFFF"),
    "vip/radio_on.svg": svg(20, 20, f'<circle cx="10" cy="10" r="9" fill="{P}"/><circle cx="10" cy="10" r="4" '
                            'fill="#fff"/>'),
    "vip/radio_off.svg": svg(20, 20, '<circle cx="10" cy="10" r="8.6" stroke="#C9C4D9" stroke-width="1.6"/>'),
    "order/copy.svg": icon('<rect x="8" y="8" width="12" height="12" rx="2" fill="' + PL + '"/>'
                           '<path d="M16 8V5.5A1.5 1.5 0 0 0 14.5 4h-9A1.5 1.5 0 0 0 4 5.5v9A1.5 1.5 0 0 0 5.5 16H8"/>'),
    "order/empty_order.svg": svg(160, 120, f'<rect x="40" y="14" width="80" height="96" rx="10" fill="{PL}" '
                                 f'stroke="{P}" stroke-width="3"/><path d="M56 40h48M56 56h48M56 72h30" '
                                 f'stroke="{P}" stroke-width="3" stroke-linecap="round"/>'
                                 f'<circle cx="112" cy="92" r="16" fill="#fff" stroke="{P}" stroke-width="3"/>'
                                 f'<path d="M106 92h12" stroke="{P}" stroke-width="3" stroke-linecap="round"/>'),
})

for level in range(5):
    colour = {4: "#21B573", 3: "#21B573", 2: "#FF9A1F", 1: "#F5455C", 0: "#C9C4D9"}[level]
    bars = "".join(
        f'<rect x="{2 + i * 5}" y="{17 - (i + 1) * 3.5}" width="3.4" height="{(i + 1) * 3.5 + 2}" rx="1.2" '
        f'fill="{colour if i < level else "#E4E0EE"}"/>' for i in range(4))
    ICONS[f"svg_phone/signal_{level}.svg"] = svg(22, 20, bars)

# devices by platform: a Mac computer, a PC, a phone (64 square, tinted plate)
def device(body):
    return svg(64, 64, f'<rect width="64" height="64" rx="16" fill="{PL}"/>'
                       f'<g stroke="{P}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round">{body}</g>')


ICONS["svg_pc/device_mac.svg"] = device('<rect x="14" y="18" width="36" height="23" rx="3" fill="#fff"/>'
                                        '<path d="M10 46h44l-3 3H13z" fill="#fff"/><path d="M29 44h6"/>')
ICONS["svg_pc/device_pc.svg"] = device('<rect x="13" y="16" width="38" height="25" rx="3" fill="#fff"/>'
                                       '<path d="M32 41v7M24 48h16"/>')
ICONS["svg_pc/device_phone.svg"] = device('<rect x="22" y="12" width="20" height="40" rx="4" fill="#fff"/>'
                                          '<path d="M29 46h6"/>')
ICONS["svg_phone/copy.svg"] = icon('<rect x="8" y="8" width="12" height="12" rx="2" fill="' + PL + '"/>'
                                   '<path d="M16 8V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v8a2 2 0 0 0 2 2h2"/>')

# the share page's illustration: two people linked, a gift between them
SHARE = svg(520, 150, '<defs><linearGradient id="s" x1="0" y1="0" x2="1" y2="1"><stop offset="0" '
            'stop-color="#F1EAFF"/><stop offset="1" stop-color="#FDFBFF"/></linearGradient>'
            '<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#A47FFF"/>'
            f'<stop offset="1" stop-color="{PD}"/></linearGradient></defs>'
            '<rect width="520" height="150" rx="20" fill="url(#s)"/>'
            '<circle cx="470" cy="24" r="60" fill="#fff" fill-opacity=".5"/>'
            '<circle cx="40" cy="140" r="50" fill="#fff" fill-opacity=".5"/>'
            '<path d="M170 78 C220 40 300 40 350 78" stroke="#C9B6FF" stroke-width="4" stroke-dasharray="2 10" '
            'stroke-linecap="round"/>'
            '<circle cx="140" cy="66" r="20" fill="url(#b)"/><path d="M108 122a32 28 0 0 1 64 0z" fill="url(#b)"/>'
            '<circle cx="380" cy="66" r="20" fill="#C9B6FF"/><path d="M348 122a32 28 0 0 1 64 0z" fill="#C9B6FF"/>'
            '<rect x="236" y="70" width="48" height="40" rx="6" fill="#FFC53D"/>'
            '<rect x="230" y="60" width="60" height="14" rx="4" fill="#FFB020"/>'
            '<path d="M260 60v50" stroke="#fff" stroke-width="6"/>'
            '<path d="M260 60c-8-14-22-14-20-4 2 6 12 5 20 4zM260 60c8-14 22-14 20-4-2 6-12 5-20 4z" '
            'fill="none" stroke="#FFB020" stroke-width="4"/>')
ICONS["svg_pc/share_banner.svg"] = SHARE

TRAFFIC = svg(383, 400, '<defs><linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
              'stop-color="#EDE5FF"/><stop offset=".55" stop-color="#F8F5FF"/><stop offset="1" stop-color="#fff"/>'
              '</linearGradient><linearGradient id="r" x1="0" y1="0" x2="1" y2="1"><stop offset="0" '
              'stop-color="#A47FFF"/><stop offset="1" stop-color="#5B2FE0"/></linearGradient></defs>'
              '<rect width="383" height="400" fill="url(#t)"/>'
              '<circle cx="330" cy="40" r="90" fill="#fff" fill-opacity=".45"/>'
              '<circle cx="191.5" cy="150" r="92" stroke="#E2D7FF" stroke-width="14"/>'
              '<path d="M191.5 58 A92 92 0 0 1 276 186" stroke="url(#r)" stroke-width="14" stroke-linecap="round"/>'
              '<circle cx="191.5" cy="150" r="70" fill="#fff" fill-opacity=".7"/>')
TRAFFIC_PHONE = TRAFFIC

MAP_DOTS = "".join(
    f'<circle cx="{x}" cy="{y}" r="3" fill="{{c}}" fill-opacity=".35"/>'
    for y in range(40, 240, 12) for x in range(40, 480, 12)
    if ((x - 150) ** 2 / 9000 + (y - 110) ** 2 / 4000 < 1) or ((x - 330) ** 2 / 12000 + (y - 100) ** 2 / 3000 < 1)
    or ((x - 380) ** 2 / 3000 + (y - 190) ** 2 / 1200 < 1) or ((x - 190) ** 2 / 1500 + (y - 200) ** 2 / 1500 < 1))


def map_picture(connected):
    c = P if connected else "#B9B4C9"
    pin = ('<circle cx="260" cy="128" r="46" fill="{c}" fill-opacity=".12"/>'
           '<circle cx="260" cy="128" r="28" fill="{c}" fill-opacity=".22"/>'
           '<path d="M260 100 L282 108 V126 C282 141 272 151 260 156 C248 151 238 141 238 126 V108 Z" '
           'fill="{c}"/>').format(c=c)
    mark = ('<path d="M250 127l7 7 13-14" stroke="#fff" stroke-width="4.5" stroke-linecap="round" '
            'stroke-linejoin="round"/>' if connected else
            '<path d="M253 121l14 14M267 121l-14 14" stroke="#fff" stroke-width="4.5" stroke-linecap="round"/>')
    return svg(520, 280, MAP_DOTS.replace("{c}", c) + pin + mark)


def trigger(connected):
    # connected: the control disconnects (warm); not connected: it connects (purple)
    a, b = ("#FF8A7A", "#F5455C") if connected else ("#A47FFF", "#5B2FE0")
    return svg(180, 180, f'<defs><linearGradient id="k" x1="0" y1="0" x2="1" y2="1"><stop offset="0" '
                         f'stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient></defs>'
                         f'<circle cx="90" cy="90" r="88" fill="{b}" fill-opacity=".10"/>'
                         f'<circle cx="90" cy="90" r="72" fill="{b}" fill-opacity=".16"/>'
                         f'<circle cx="90" cy="90" r="56" fill="url(#k)"/>'
                         '<path d="M90 64v24M74 74a24 24 0 1 0 32 0" stroke="#fff" stroke-width="7" '
                         'stroke-linecap="round" fill="none"/>')


ICONS["svg_pc/traffic_stat.svg"] = TRAFFIC
ICONS["svg_phone/traffic_stat.svg"] = TRAFFIC_PHONE
ICONS["svg_pc/map_connected.svg"] = map_picture(True)
ICONS["svg_pc/map_unconnected.svg"] = map_picture(False)
ICONS["svg_pc/trigger_on.svg"] = trigger(False)
ICONS["svg_pc/trigger_off.svg"] = trigger(True)

CROWN = svg(104, 104, '<defs><linearGradient id="c" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
            'stop-color="#FFD36B"/><stop offset="1" stop-color="#FF9A1F"/></linearGradient></defs>'
            '<path d="M18 38l18 15 16-27 16 27 18-15-8 42H26z" fill="url(#c)" stroke="#F08A12" stroke-width="3" '
            'stroke-linejoin="round"/><rect x="26" y="83" width="52" height="9" rx="4.5" fill="#F08A12"/>'
            '<circle cx="52" cy="60" r="6" fill="#fff" fill-opacity=".85"/>')

AVATAR = svg(80, 80, GRAD + '<circle cx="40" cy="40" r="40" fill="url(#g)"/><circle cx="40" cy="32" r="13" '
             'fill="#fff" fill-opacity=".92"/><path d="M16 68c4-12 13-18 24-18s20 6 24 18a36 36 0 0 1-48 0z" '
             'fill="#fff" fill-opacity=".92"/>')

API_ERROR = svg(540, 380, '<defs><linearGradient id="e" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
                'stop-color="#EFE9FF"/><stop offset="1" stop-color="#F8F6FF"/></linearGradient>'
                '<linearGradient id="s" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#A47FFF"/>'
                '<stop offset="1" stop-color="#5B2FE0"/></linearGradient></defs>'
                '<ellipse cx="270" cy="336" rx="200" ry="22" fill="#EDE8FA"/>'
                '<path d="M150 250a70 70 0 0 1 18-137 96 96 0 0 1 184-12 76 76 0 0 1 38 149z" fill="url(#e)" '
                'stroke="#D9CCFF" stroke-width="6"/>'
                '<path d="M200 190h46M294 190h46" stroke="#B9A3FF" stroke-width="14" stroke-linecap="round"/>'
                '<path d="M246 168l12-12M246 212l12 12M294 168l-12-12M294 212l-12 12" stroke="#B9A3FF" '
                'stroke-width="8" stroke-linecap="round"/>'
                '<circle cx="392" cy="252" r="46" fill="url(#s)"/>'
                '<path d="M392 226v32" stroke="#fff" stroke-width="10" stroke-linecap="round"/>'
                '<circle cx="392" cy="277" r="6" fill="#fff"/>'
                '<circle cx="110" cy="110" r="8" fill="#D9CCFF"/><circle cx="440" cy="96" r="12" fill="#E7DEFF"/>'
                '<circle cx="470" cy="160" r="5" fill="#D9CCFF"/>')


def loading_frame(i, n):
    """One frame of the start-up animation: the logo with a ring of dots fading around it."""
    dots = []
    import math
    for k in range(12):
        ang = 2 * math.pi * k / 12 - math.pi / 2
        x, y = 350 + 78 * math.cos(ang), 205 + 78 * math.sin(ang)
        age = (i - k) % n
        op = max(0.12, 1 - age / 8)
        dots.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="{P}" fill-opacity="{op:.2f}"/>')
    logo = LOGO.split(">", 1)[1].rsplit("</svg>", 1)[0]
    return svg(700, 450, '<rect width="700" height="450" fill="#fff"/>' + "".join(dots) +
               f'<g transform="translate(318 173) scale(.6667)">{logo}</g>' +
               '<rect x="300" y="322" width="100" height="6" rx="3" fill="#EFE9FF"/>'
               f'<rect x="{300 + (i % n) * 100 / n:.1f}" y="322" width="20" height="6" rx="3" fill="{P}"/>')


def render(svg_text, out, w, h):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", out, f.name], check=True)
    os.unlink(f.name)


def main():
    for rel, text in ICONS.items():
        write(rel, text)
    write("icon/icon.svg", LOGO)
    render(LOGO, os.path.join(ROOT, "icon/icon.png"), 256, 256)
    render(LOGO, os.path.join(ROOT, "svg_phone/regist_logo.png"), 90, 90)
    render(CROWN, os.path.join(ROOT, "svg_phone/menu_crown.png"), 104, 104)
    render(AVATAR, os.path.join(ROOT, "images/avatar.png"), 80, 80)
    render(API_ERROR, os.path.join(ROOT, "images/api_error.png"), 540, 380)
    n = 12
    with tempfile.TemporaryDirectory() as tmp:
        frames = []
        for i in range(n):
            png = os.path.join(tmp, f"f{i:02d}.png")
            render(loading_frame(i, n), png, 700, 450)
            frames.append(png)
        subprocess.run(["/usr/bin/convert", "-delay", "8", "-loop", "0", *frames, "-layers", "Optimize",
                        os.path.join(ROOT, "images/loading.gif")], check=True)


if __name__ == "__main__":
    sys.exit(main())
